#include "engine/animation/Clip.h"
#include "engine/animation/PoseSampler.h"
#include "tests/engine/animation/AnimationFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine::Animation;
using namespace AnimationTest;

Clip Track1D(bool loop, Interpolation curve, float duration, std::vector<PositionKey> keys) {
    Clip c = MakeClip("C", duration, loop, {RootPositions(std::move(keys))});
    c.Curve = curve;
    return c;
}

float X(const Clip& c, float t) {
    return SamplePosition(c, c.Tracks[0].Positions, t).x;
}

TEST(ClipSampling, LinearKeysHoldOrWrapAtTheEnds) {
    const Clip once = Track1D(false, Interpolation::Linear, 2.0f, {{0.5f, {1, 0, 0}}, {1.5f, {3, 0, 0}}});
    // Keys cover 0.5..1.5 of a 2 s loop: the gap across the seam is bridged from 3 back to 1.
    const Clip loop = Track1D(true, Interpolation::Linear, 2.0f, {{0.5f, {1, 0, 0}}, {1.5f, {3, 0, 0}}});
    struct Case {
        float Time, Once, Loop;
    };
    for (const Case c : {Case{0.0f, 1.0f, 2.0f}, Case{0.5f, 1.0f, 1.0f}, Case{1.0f, 2.0f, 2.0f},
                         Case{1.5f, 3.0f, 3.0f}, Case{1.75f, 3.0f, 2.5f}, Case{2.0f, 3.0f, 2.0f},
                         Case{2.25f, 3.0f, 1.5f}, Case{5.0f, 3.0f, 2.0f}, Case{-0.25f, 1.0f, 2.5f}}) {
        EXPECT_NEAR(X(once, c.Time), c.Once, 1e-5f) << "once at " << c.Time;
        EXPECT_NEAR(X(loop, c.Time), c.Loop, 1e-5f) << "loop at " << c.Time;
    }
}

TEST(ClipSampling, SmoothPassesThroughKeysAndEasesAtTheEnds) {
    const Clip c = Track1D(false, Interpolation::Smooth, 3.0f,
                           {{0, {0, 0, 0}}, {1, {1, 0, 0}}, {2, {0, 0, 0}}, {3, {2, 0, 0}}});
    for (const float t : {0.0f, 1.0f, 2.0f, 3.0f}) {
        EXPECT_NEAR(X(c, t), c.Tracks[0].Positions[static_cast<size_t>(t)].Value.x, 1e-5f);
    }
    // Flat start: barely moving just after the first key, unlike a linear ramp (0.01).
    EXPECT_LT(X(c, 0.01f), 0.005f);
    // Continuous through a key: the curve does not jump either side of t = 1.
    EXPECT_NEAR(X(c, 0.999f), X(c, 1.001f), 1e-3f);
    // A looping smooth curve is continuous across its seam.
    const Clip loop =
        Track1D(true, Interpolation::Smooth, 1.0f, {{0, {0, 0, 0}}, {0.5f, {1, 0, 0}}, {1, {0, 0, 0}}});
    EXPECT_NEAR(X(loop, 0.999f), X(loop, 0.001f), 1e-2f);
    EXPECT_NEAR(X(loop, 0.25f), X(loop, 0.75f), 1e-5f);
}

TEST(ClipSampling, RotationsTakeTheShortArcAndStayUnitLength) {
    Clip c = MakeClip(
        "R", 1.0f, false,
        {ClipTrack{"Root", {}, {{0.0f, AboutX(10.0f)}, {0.5f, -AboutX(50.0f)}, {1.0f, AboutX(90.0f)}}}});
    for (const Interpolation curve : {Interpolation::Linear, Interpolation::Smooth}) {
        c.Curve = curve;
        // -q is the same rotation as q: the blend must not swing the long way round.
        const glm::quat mid = SampleRotation(c, c.Tracks[0].Rotations, 0.25f);
        EXPECT_NEAR(glm::length(mid), 1.0f, 1e-5f);
        // Linear lands halfway; the smooth curve eases out of its flat first key, so it lags a little.
        const float angle = glm::degrees(glm::angle(mid));
        if (curve == Interpolation::Linear) {
            EXPECT_NEAR(angle, 30.0f, 0.1f);
        } else {
            EXPECT_GT(angle, 20.0f);
            EXPECT_LT(angle, 32.0f);
        }
    }
}

TEST(PoseSamplerTest, WritesTheClipOverTheRestPose) {
    auto sampler = PoseSampler::Create(SmallRig(), *SmallClips().Find("Run"));
    ASSERT_TRUE(sampler.Ok()) << sampler.Error();
    std::vector<BoneTransform> pose(3, BoneTransform{glm::vec3(9.0f), AboutX(33.0f)});
    sampler.Value().Sample(0.4f, pose);
    EXPECT_FLOAT_EQ(pose[0].Position.y, 2.0f);
    EXPECT_NEAR(glm::degrees(glm::angle(pose[1].Rotation)), 90.0f, 0.01f);
    EXPECT_FLOAT_EQ(pose[1].Position.y, 1.0f);
    EXPECT_FLOAT_EQ(pose[2].Position.y, -1.0f);
    EXPECT_NEAR(glm::degrees(glm::angle(pose[2].Rotation)), 0.0f, 0.01f);

    Clip stray = MakeClip("Stray", 1.0f, false, {ClipTrack{"Root/Wing", {{0.0f, {0, 0, 0}}}, {}}});
    const auto bad = PoseSampler::Create(SmallRig(), stray);
    ASSERT_FALSE(bad.Ok());
    EXPECT_NE(bad.Error().find("has no bone \"Root/Wing\""), std::string::npos) << bad.Error();
}

} // namespace
