// The shipped rigs, clips and controllers: they load, bind to their rigs, and behave as the game's
// components expect of them.
#include "engine/animation/AnimatorRuntime.h"
#include "engine/animation/AssetLoader.h"
#include "engine/animation/PoseSampler.h"
#include "engine/animation/Registration.h"
#include "engine/data/AssetDatabase.h"
#include "tests/support/TestLog.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace Engine::Animation;
using Engine::Result;

// A shipped file under assets/animation/, through the asset database.
template <typename T>
const T* Must(const std::string& path) {
    // The root and the types are set on every call, before the load, so a test can run alone or in
    // any order without relying on another to have prepared the database.
    Engine::Data::AssetDatabase::SetRoot(SH_ASSET_ROOT);
    RegisterTypes();
    const Result<const T*> r = Engine::Data::AssetDatabase::Load<T>("animation/" + path);
    // This is an EXPECT because an ASSERT cannot be used in a function that returns a value. A
    // failed load is recorded and comes back as null, so callers must assert on the pointer before
    // they use it.
    EXPECT_TRUE(r.Ok()) << r.Error();
    return r.Ok() ? r.Value() : nullptr;
}

// GoogleTest builds a new fixture for each test, so these initialisers ask the database for the
// four assets every time. They cannot stop a test, and the helpers below use Rig and Clips
// unchecked, which is why each test opens by asserting the pointers it needs. The fixture does not
// own the assets.
struct Humanoid : ::testing::Test {
    const Skeleton* Rig = Must<Skeleton>("humanoid/Humanoid.rig.json");
    const ClipLibrary* Clips = Must<ClipLibrary>("humanoid/clips");
    const AnimatorController* Enemy = Must<AnimatorController>("Enemy.controller.json");
    const OverrideSet* Shield = Must<OverrideSet>("Shield.overrides.json");

    // World positions of every bone for a pose (the rig's root sits at the character's origin).
    std::vector<glm::vec3> World(std::span<const BoneTransform> pose) const {
        // One forward pass is enough only if a parent's index is lower than its child's, since
        // pos[p] and rot[p] must already be filled in. The pose needs an entry for each bone of
        // the rig.
        std::vector<glm::vec3> pos(pose.size());
        std::vector<glm::quat> rot(pose.size());
        for (int i = 0; i < Rig->BoneCount(); ++i) {
            const auto b = static_cast<size_t>(i);
            const int parent = Rig->Parent(i);
            if (parent < 0) {
                pos[b] = pose[b].Position;
                rot[b] = pose[b].Rotation;
            } else {
                const auto p = static_cast<size_t>(parent);
                // The offset is in the parent's space, so it is turned before it is added. With a
                // parent at (0, 2, 0) pitched 90 degrees about X, a child offset of (0, 0, 1)
                // turns to (0, -1, 0) and lands at (0, 1, 0).
                pos[b] = pos[p] + rot[p] * pose[b].Position;
                rot[b] = rot[p] * pose[b].Rotation;
            }
        }
        return pos;
    }
    // An unknown name fails the test but still returns a vector, so the caller carries on and may
    // report a second, misleading failure after the "no bone" one.
    glm::vec3 BoneWorld(std::span<const BoneTransform> pose, std::string_view name) const {
        for (int i = 0; i < Rig->BoneCount(); ++i) {
            if (Rig->BoneName(i) == name) {
                return World(pose)[static_cast<size_t>(i)];
            }
        }
        ADD_FAILURE() << "no bone " << name;
        return {};
    }
    std::vector<BoneTransform> Sample(std::string_view clip, float time) const {
        // The clip must exist in the library, because the result of Find is dereferenced at once.
        auto sampler = PoseSampler::Create(*Rig, *Clips->Find(clip));
        std::vector<BoneTransform> pose(static_cast<size_t>(Rig->BoneCount()));
        EXPECT_TRUE(sampler.Ok()) << sampler.Error();
        if (sampler.Ok()) {
            sampler.Value().Sample(time, pose);
        }
        return pose;
    }
};

TEST_F(Humanoid, RigIsAboutOnePointEightMetresWithTheNamedBones) {
    ASSERT_TRUE(Rig && Clips && Enemy && Shield);
    const auto rest = Rig->RestPose();
    // With the 0.18 added, the head pivot itself has to lie between 1.57 and 1.67.
    EXPECT_NEAR(BoneWorld(rest, "Head").y + 0.18f, 1.8f, 0.05f) << "head pivot plus a head's height";
    EXPECT_NEAR(BoneWorld(rest, "LeftFoot").y, 0.08f, 0.03f);
    EXPECT_GT(BoneWorld(rest, "LeftUpperArm").x, 0.0f) << "the character's left is +X";
    for (const char* bone :
         {"Hips", "LowerSpine", "MiddleSpine", "Chest", "Neck", "Head", "LeftUpperArm", "LeftLowerArm",
          "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand", "LeftUpperLeg", "LeftLowerLeg",
          "LeftFoot", "RightUpperLeg", "RightLowerLeg", "RightFoot"}) {
        bool found = false;
        for (int i = 0; i < Rig->BoneCount(); ++i) {
            found = found || Rig->BoneName(i) == bone;
        }
        EXPECT_TRUE(found) << bone;
    }
}

TEST_F(Humanoid, EveryClipBindsAndKeepsTheFeetAboveTheGround) {
    ASSERT_TRUE(Rig && Clips);
    for (const char* name : {"Idle", "Run", "Attack", "Hit", "Death", "Shocked", "Burning", "ShieldIdle",
                             "ShieldRun", "Celebration"}) {
        const auto clip = Clips->Find(name);
        ASSERT_NE(clip, nullptr) << name;
        // Both ends are sampled: i = 20 gives exactly the duration. A 2 s clip is checked every
        // 0.1 s, so a dip between two samples would go unseen.
        for (int i = 0; i <= 20; ++i) {
            const float t = clip->Duration * static_cast<float>(i) / 20.0f;
            const auto pose = Sample(name, t);
            for (const char* foot : {"LeftFoot", "RightFoot"}) {
                // The ankle pivot: a foot mesh hangs about 8 cm below it.
                EXPECT_GT(BoneWorld(pose, foot).y, 0.02f) << name << " at " << t << " " << foot;
            }
            EXPECT_GT(BoneWorld(pose, "Head").y, 0.5f) << name << " at " << t;
        }
    }
}

TEST_F(Humanoid, RunSwingsEachArmOppositeItsLeg) {
    ASSERT_TRUE(Rig && Clips);
    const float length = Clips->Find("Run")->Duration;
    for (const float phase : {0.0f, 0.5f}) {
        const auto pose = Sample("Run", phase * length);
        for (const char* side : {"Left", "Right"}) {
            const float foot = BoneWorld(pose, std::string(side) + "Foot").z;
            const float hand = BoneWorld(pose, std::string(side) + "Hand").z;
            // The product is negative only when hand and foot are on opposite sides of z = 0: a
            // foot at 0.3 and a hand at -0.2 give -0.06. A limb exactly at zero fails too.
            EXPECT_LT(foot * hand, 0.0f)
                << side << " at phase " << phase << ": foot z " << foot << ", hand z " << hand;
        }
    }
}

TEST_F(Humanoid, EnemyControllerPlaysTheGameFlow) {
    ASSERT_TRUE(Rig && Clips && Enemy && Shield);
    auto created = AnimatorRuntime::Create({Rig, Enemy, Clips});
    ASSERT_TRUE(created.Ok()) << created.Error();
    AnimatorRuntime& a = created.Value();
    for (const char* p : {"IsMoving", "IsDead", "IsFire", "IsElectricity", "Hit", "Attack"}) {
        EXPECT_TRUE(a.FindParameter(p).Valid()) << p;
    }
    // Time advances in small frames, as in a game loop. The float sum may fall just short of the
    // limit, so a step can run one update more than the division suggests; expectations should not
    // depend on an exact frame count.
    const auto step = [&](float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.02f) {
            a.Update(0.02f);
        }
    };
    step(0.5f);
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    ASSERT_TRUE(a.SetOverrideSet(Shield).Ok());
    a.SetBool("IsMoving", true);
    step(0.5f);
    EXPECT_EQ(a.CurrentStateName(), "Run");
    // An override changes the clip and not the state: the state stays Run while ShieldRun plays,
    // and clearing the set brings the Run clip back.
    EXPECT_EQ(a.CurrentClipName(), "ShieldRun");
    ASSERT_TRUE(a.SetOverrideSet(nullptr).Ok());
    step(0.1f);
    EXPECT_EQ(a.CurrentClipName(), "Run");
    a.SetTrigger("Hit");
    step(0.1f);
    EXPECT_EQ(a.CurrentStateName(), "Hit");
    step(1.0f);
    // IsMoving is still true, so the end of the hit leads back to Run and not to Idle.
    EXPECT_EQ(a.CurrentStateName(), "Run");
    a.SetBool("IsFire", true);
    step(0.3f);
    EXPECT_EQ(a.CurrentStateName(), "Burning");
    // Both effects are now on and Shocked must win. IsFire stays set beneath it, so clearing
    // IsElectricity has to return to Burning.
    a.SetBool("IsElectricity", true);
    step(0.3f);
    EXPECT_EQ(a.CurrentStateName(), "Shocked");
    a.SetBool("IsElectricity", false);
    step(0.3f);
    EXPECT_EQ(a.CurrentStateName(), "Burning");
    a.SetBool("IsFire", false);
    step(0.5f);
    EXPECT_EQ(a.CurrentStateName(), "Run");
    a.SetBool("IsDead", true);
    step(0.1f);
    EXPECT_EQ(a.CurrentStateName(), "Death");
    // Death must hold against inputs that changed the state earlier in this test.
    a.SetTrigger("Hit");
    a.SetBool("IsElectricity", true);
    step(3.0f);
    EXPECT_EQ(a.CurrentStateName(), "Death");
    // The size is asserted first because the next line indexes the list. A second entry, such as a
    // repeated DeathEnd, would fail here.
    ASSERT_EQ(a.Events().size(), 1u);
    EXPECT_EQ(a.Events()[0].Function, "DeathEnd");
}

TEST_F(Humanoid, AttackAnticipatesThenStrikesAndFollowsThrough) {
    ASSERT_TRUE(Rig && Clips);
    // The right hand goes up and back before it comes down in front, then settles lower than it struck.
    const float start = BoneWorld(Sample("Attack", 0.0f), "RightHand").y;
    // These times are tied to the clip's keys, so retiming the attack means moving them as well.
    const float windUp = BoneWorld(Sample("Attack", 0.32f), "RightHand").y;
    const auto strike = BoneWorld(Sample("Attack", 0.52f), "RightHand");
    EXPECT_GT(windUp, start + 0.6f);
    EXPECT_LT(strike.y, windUp - 0.5f);
    EXPECT_GT(strike.z, 0.2f);
}

TEST(AuthoredHands, AttackHoldsWhileAimingAfterAWindUp) {
    auto rig = Must<Skeleton>("hands/Hands.rig.json");
    auto clips = Must<ClipLibrary>("hands/clips");
    auto controller = Must<AnimatorController>("Hands.controller.json");
    ASSERT_TRUE(rig && clips && controller);
    EXPECT_EQ(rig->BoneCount(), 20);
    auto created = AnimatorRuntime::Create({rig, controller, clips});
    ASSERT_TRUE(created.Ok()) << created.Error();
    AnimatorRuntime& a = created.Value();
    const ParameterId attacking = a.FindParameter("IsAttacking");
    ASSERT_TRUE(attacking.Valid());
    a.Update(0.5f);
    a.SetBool(attacking, true);
    a.Update(0.02f);
    EXPECT_EQ(a.CurrentStateName(), "AttackStart");
    // Twenty frames add 0.4 s with no parameter changed, so AttackStart has to hand over to Attack
    // by itself.
    for (int i = 0; i < 20; ++i) {
        a.Update(0.02f);
    }
    EXPECT_EQ(a.CurrentStateName(), "Attack");
    // A long single update shows that Attack holds for as long as the flag is set; one short frame
    // after it clears must be enough to reach Idle.
    a.Update(2.0f);
    EXPECT_EQ(a.CurrentStateName(), "Attack");
    a.SetBool(attacking, false);
    a.Update(0.02f);
    EXPECT_EQ(a.CurrentStateName(), "Idle");
}

TEST(AuthoredCelebration, ResetRestartsTheCelebration) {
    auto rig = Must<Skeleton>("humanoid/Humanoid.rig.json");
    auto clips = Must<ClipLibrary>("humanoid/clips");
    auto controller = Must<AnimatorController>("Celebration.controller.json");
    ASSERT_TRUE(rig && clips && controller);
    auto created = AnimatorRuntime::Create({rig, controller, clips});
    ASSERT_TRUE(created.Ok()) << created.Error();
    AnimatorRuntime& a = created.Value();
    a.Update(0.7f);
    EXPECT_GT(a.NormalizedTime(), 0.5f);
    a.SetTrigger("Reset");
    // A zero step lets the trigger act without moving time on, so the normalized time can be
    // compared with exactly 0. The drop from above 0.5 is what proves the restart, as the state
    // name alone might not.
    a.Update(0.0f);
    EXPECT_EQ(a.CurrentStateName(), "Celebration");
    EXPECT_FLOAT_EQ(a.NormalizedTime(), 0.0f);
}

} // namespace
