// A model's animations as clips of the rig: tracks by bone path, step keys held, loops found by
// their seams, and the shipped hands' clips played on the hands rig.
#include "engine/animation/ClipLibrary.h"
#include "engine/animation/ModelClips.h"
#include "engine/animation/PoseSampler.h"
#include "engine/animation/Registration.h"
#include "engine/animation/Skeleton.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/Registration.h"
#include "tests/support/GlbWriter.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::Animation;
using Testing::GlbWriter;

namespace {

// Two joints, "Arm" and its child "Hand"; the animations are given as JSON over four samplers:
// MOVES goes up and back, TURNS turns half round and back, BENDS turns and stays, SCALED scales by
// 2 and back, UNIT keeps the scale at 1.
Result<Render::ModelData> Model(const std::string& animations) {
    // Builds a whole binary model in memory: one skinned triangle, the nodes, the skin and the
    // caller's animations. The upper-case words in the caller's JSON stand for accessor indices,
    // which are known only once the accessors have been added, so they are filled in afterwards.
    GlbWriter w;
    const auto n = [](int i) { return std::to_string(i); };
    const int positions = w.Accessor<float>({0, 0, 0, 1, 0, 0, 0, 1, 0}, GlbWriter::Float, "VEC3");
    // Four joint slots per vertex. The first vertex follows joint 0 and the other two joint 1;
    // these index the skin's joint list [1, 2], so they mean nodes 1 and 2.
    const int joints =
        w.Accessor<std::uint8_t>({0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, GlbWriter::UByte, "VEC4");
    const int weights = w.Accessor<float>({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, GlbWriter::Float, "VEC4");
    // Three key times shared by every animation output, so each output below must hold exactly
    // three values.
    const int times = w.Accessor<float>({0.0f, 0.5f, 1.0f}, GlbWriter::Float, "SCALAR");
    const int moves = w.Accessor<float>({0, 0, 0, 0, 1, 0, 0, 0, 0}, GlbWriter::Float, "VEC3");
    // Quaternions are stored x, y, z, w: no turn, then (0, 0, 1, 0), a half turn about Z, then no
    // turn again.
    const int turns = w.Accessor<float>({0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1}, GlbWriter::Float, "VEC4");
    const int bends = w.Accessor<float>({0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0}, GlbWriter::Float, "VEC4");
    const int scaled = w.Accessor<float>({1, 1, 1, 2, 2, 2, 1, 1, 1}, GlbWriter::Float, "VEC3");
    const int unit = w.Accessor<float>({1, 1, 1, 1, 1, 1, 1, 1, 1}, GlbWriter::Float, "VEC3");
    w.Set("meshes", R"([{"primitives": [{"attributes": {"POSITION": )" + n(positions) + R"(, "JOINTS_0": )" +
                        n(joints) + R"(, "WEIGHTS_0": )" + n(weights) + "}}]}]");
    // Channel targets in the tests use positions in this list: node 1 is Arm and node 2 is Hand,
    // whose bone path is therefore "Arm/Hand".
    w.Set("nodes", R"([{"name": "Body", "mesh": 0, "skin": 0}, {"name": "Arm", "children": [2]},
                       {"name": "Hand", "translation": [0, 0, 0.3]}])");
    w.Set("skins", R"([{"joints": [1, 2]}])");
    std::string json = animations;
    for (const auto& [from, to] : {std::pair{"MOVES", moves},
                                   {"TURNS", turns},
                                   {"BENDS", bends},
                                   {"SCALED", scaled},
                                   {"UNIT", unit},
                                   {"TIMES", times}}) {
        // Replaces every occurrence, searching from the start each time. This ends because the
        // inserted text is only digits and can never contain a placeholder. Animation names must
        // not contain these upper-case words, or they would be altered as well.
        for (std::size_t at = json.find(from); at != std::string::npos; at = json.find(from)) {
            json.replace(at, std::string(from).size(), n(to));
        }
    }
    w.Set("animations", json);
    return Render::ReadGlb(w.Build());
}

// Wave mixes a linear, a stepped and a constant scale channel; Reach has a single rotation that
// does not return to its start.
TEST(ModelClips, ChannelsBecomeTracksOfTheirBonePaths) {
    const Result<Render::ModelData> model = Model(R"([
        {"name": "Wave", "samplers": [{"input": TIMES, "output": MOVES},
                                      {"input": TIMES, "output": TURNS, "interpolation": "STEP"},
                                      {"input": TIMES, "output": UNIT}],
         "channels": [{"sampler": 0, "target": {"node": 1, "path": "translation"}},
                      {"sampler": 1, "target": {"node": 2, "path": "rotation"}},
                      {"sampler": 2, "target": {"node": 2, "path": "scale"}}]},
        {"name": "Reach", "samplers": [{"input": TIMES, "output": BENDS}],
         "channels": [{"sampler": 0, "target": {"node": 2, "path": "rotation"}}]}])");
    ASSERT_TRUE(model) << model.Error();
    const Result<std::unique_ptr<ClipLibrary>> clips = ClipsFromModel(model.Value());
    ASSERT_TRUE(clips) << clips.Error();
    const Clip* wave = clips.Value()->Find("Wave");
    ASSERT_NE(wave, nullptr);
    EXPECT_FLOAT_EQ(wave->Duration, 1.0f);
    // Interpolation is a setting of the whole clip, so the stepped channel cannot have its own;
    // its hold has to come from the keys of its track, as checked below.
    EXPECT_EQ(wave->Curve, Interpolation::Linear);
    EXPECT_TRUE(wave->Loop) << "every channel ends where it starts";
    ASSERT_EQ(wave->Tracks.size(), 2u); // the unit scale adds nothing
    EXPECT_EQ(wave->Tracks[0].BonePath, "Arm");
    EXPECT_EQ(wave->Tracks[1].BonePath, "Arm/Hand");
    // Halfway between the key at 0 with y = 0 and the key at 0.5 with y = 1, hence 0.5.
    EXPECT_NEAR(SamplePosition(*wave, wave->Tracks[0].Positions, 0.25f).y, 0.5f, 1e-4f);
    // Step: the first turn holds until just before the next key.
    const glm::quat held = SampleRotation(*wave, wave->Tracks[1].Rotations, 0.49f);
    // The absolute value accepts q and -q, which are the same rotation. A plain linear blend would
    // already have turned about 176 degrees at 0.49, leaving w near 0.03 instead of 1.
    EXPECT_NEAR(std::abs(held.w), 1.0f, 1e-4f);
    const glm::quat turned = SampleRotation(*wave, wave->Tracks[1].Rotations, 0.51f);
    // Just past the key at 0.5 the half turn about Z is fully reached, so z is 1 in magnitude.
    EXPECT_NEAR(std::abs(turned.z), 1.0f, 1e-4f);

    const Clip* reach = clips.Value()->Find("Reach");
    ASSERT_NE(reach, nullptr);
    EXPECT_FALSE(reach->Loop) << "it ends turned";
}

// Two refusals, each naming the bone: a scale that really changes, and a second channel for a
// property of a bone that already has one.
TEST(ModelClips, WhatTheRigCannotPlayIsRefused) {
    const Result<Render::ModelData> scaling =
        Model(R"([{"name": "Grow", "samplers": [{"input": TIMES, "output": SCALED}],
        "channels": [{"sampler": 0, "target": {"node": 2, "path": "scale"}}]}])");
    // The model itself must read without error, which shows that the refusal comes from the
    // conversion to clips.
    ASSERT_TRUE(scaling) << scaling.Error();
    // The scale is 1 at both ends and 2 only at the middle key, so looking at the first and last
    // keys would not reveal it.
    const auto refused = ClipsFromModel(scaling.Value());
    ASSERT_FALSE(refused);
    EXPECT_NE(
        refused.Error().find("animations[0] \"Grow\": channels[0] scales \"Arm/Hand\"; rigs take no scale"),
        std::string::npos)
        << refused.Error();

    const Result<Render::ModelData> twice =
        Model(R"([{"name": "Twice", "samplers": [{"input": TIMES, "output": MOVES}],
        "channels": [{"sampler": 0, "target": {"node": 1, "path": "translation"}},
                     {"sampler": 0, "target": {"node": 1, "path": "translation"}}]}])");
    ASSERT_TRUE(twice) << twice.Error();
    const auto doubled = ClipsFromModel(twice.Value());
    ASSERT_FALSE(doubled);
    EXPECT_NE(doubled.Error().find("animates \"Arm\" a second time"), std::string::npos) << doubled.Error();
}

// The shipped hands carry their clips: each binds to the hands rig and poses it.
TEST(ModelClips, TheShippedHandsClipsPlayOnTheHandsRig) {
    // The root and both sets of types must be in place before the first load, since the clips come
    // out of a model file while the rig is an animation asset.
    Data::AssetDatabase::SetRoot(SH_ASSET_ROOT);
    Render::RegisterTypes();
    Animation::RegisterTypes();
    const auto rig = Data::AssetDatabase::Load<Skeleton>("animation/hands/Hands.rig.json");
    // The path continues past the .glb file name to reach the clips held inside the model.
    const auto clips = Data::AssetDatabase::Load<ClipLibrary>("models/HandsFire.glb/clips");
    ASSERT_TRUE(rig) << rig.Error();
    ASSERT_TRUE(clips) << clips.Error();
    for (const char* name : {"Idle", "Attack", "Sway"}) {
        SCOPED_TRACE(name);
        const Clip* clip = clips.Value()->Find(name);
        ASSERT_NE(clip, nullptr);
        // Creation fails when a track names a bone the rig lacks, so success means that every
        // track of the clip found its bone.
        const auto sampler = PoseSampler::Create(*rig.Value(), *clip);
        ASSERT_TRUE(sampler) << sampler.Error();
        // One transform per bone, sized before sampling; the copy on the next line only gives the
        // second pose the same size.
        std::vector<BoneTransform> start(static_cast<std::size_t>(rig.Value()->BoneCount()));
        std::vector<BoneTransform> middle = start;
        sampler.Value().Sample(0.0f, start);
        // A time inside the clip, because the end of a looping clip shows the starting pose again
        // and would count as no movement.
        sampler.Value().Sample(clip->Duration * 0.3f, middle);
        float moved = 0.0f;
        for (std::size_t b = 0; b < start.size(); ++b) {
            // Adds the distance each bone moved and a measure of its turn: equal rotations have
            // |dot| = 1 and add 0, a half turn has dot 0 and adds 1. The absolute value keeps q
            // and -q from counting as a turn.
            moved += glm::length(start[b].Position - middle[b].Position) +
                     (1.0f - std::abs(glm::dot(start[b].Rotation, middle[b].Rotation)));
        }
        // The sum mixes lengths and turns, so it has no unit; the threshold only separates real
        // movement from rounding noise.
        EXPECT_GT(moved, 1e-3f) << "the clip moves the hands";
    }
    // The database is shared by the process, so the shipped assets are dropped before other tests
    // use it.
    Data::AssetDatabase::Reset();
}

} // namespace
