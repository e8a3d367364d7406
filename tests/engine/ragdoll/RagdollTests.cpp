// The ragdoll on the shipped humanoid template, on real Bullet through the physics scene.
#include "engine/animation/AnimationStage.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Registration.h"
#include "engine/animation/ragdoll/RagdollController.h"
#include "engine/animation/ragdoll/RagdollMuscle.h"
#include "engine/animation/ragdoll/RagdollStage.h"
#include "engine/animation/ragdoll/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Registration.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Registration.h"
#include "engine/render/RenderScene.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/Harness.h"
#include "tests/support/TestLog.h"

#include <algorithm>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::Animation;
using namespace Engine::Ragdoll;
using Engine::Physics::PhysicsScene;

namespace {

// Loads humanoid characters onto a floor, runs frames through the harness and compares the bones
// on show with the physics bodies behind them. The fixture registers the component types and
// installs the physics, animation and ragdoll services first, because a scene names its components
// by string. Load then builds the scene as JSON, Ragdoll(i) finds the i-th character by name, and
// a test hits it, moves it or changes its state before stepping and measuring. Time added up by
// hand uses this constant, so it has to match what one default harness step advances.
constexpr float Dt = 1.0f / 60.0f;

// Bone 0 is the hips and the root of the skeleton, which is why the tests read Body(0) for the
// character's height and place.
class RagdollTest : public testing::Test {
protected:
    void SetUp() override {
        TestHarness::ResetWorld();
        Data::AssetDatabase::SetRoot(SH_ASSET_ROOT);
        Physics::RegisterTypes();
        Animation::RegisterTypes();
        Render::RegisterTypes();
        Ragdoll::RegisterTypes();
        TestHarness::InstallService(PhysicsScene::Install, Engine::Physics::PhysicsSettings{});
        TestHarness::InstallService(Animation::AnimationStage::Install);
        TestHarness::InstallService(Ragdoll::RagdollStage::Install);
    }
    // The world is cleared on both sides of a test, so characters and bodies left by one cannot
    // show up in the next one's counts.
    void TearDown() override { TestHarness::ResetWorld(); }

    // A floor and one character per template, two metres apart.
    Scene* Load(const std::vector<std::string>& templates) {
        // The floor box is 1 m thick and centred at y = -0.5, so its top lies at y = 0 and a
        // body's y is its height above the floor.
        std::string objects =
            R"({"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "_size": [40, 1, 40]}]})";
        for (size_t i = 0; i < templates.size(); ++i) {
            // The floor is already in the list, so each character starts with a comma. Index 1
            // becomes "C1" at x = 2. The doubled braces are fmt's escape for literal ones.
            objects += fmt::format(
                R"(, {{"template": "templates/characters/{}.json", "name": "C{}", "position": [{}, 0, 0]}})",
                templates[i], i, static_cast<int>(i) * 2);
        }
        return TestHarness::LoadSceneJson(R"({"objects": [)" + objects + "]}");
    }

    // Matches on the name Load gave the character rather than on the order of the search results,
    // which the tests do not rely on.
    static GameObject& Character(int index) {
        std::vector<RagdollController*> all;
        FindObjectsOfType(all);
        for (RagdollController* r : all) {
            if (r->Owner().Name() == fmt::format("C{}", index)) {
                return r->Owner();
            }
        }
        ADD_FAILURE() << "no character C" << index;
        return all.front()->Owner();
    }
    static RagdollController& Ragdoll(int index = 0) {
        return *Character(index).GetComponent<RagdollController>();
    }

    static float HipsBodyHeight(const RagdollController& r) { return r.Body(0)->Position().y; }
    // The fastest single body decides, so one twitching limb is enough to fail a check that the
    // ragdoll is at rest.
    static float MaxBodySpeed(const RagdollController& r) {
        float fastest = 0.0f;
        for (int i = 0; i < r.BoneCount(); ++i) {
            fastest = std::max(fastest, glm::length(r.Body(i)->Velocity()));
        }
        return fastest;
    }
    // Compares world positions, bone by bone, and keeps the largest gap. Zero means that what is
    // drawn and what is simulated coincide.
    static float MaxBoneToBodyDistance(const RagdollController& r) {
        float worst = 0.0f;
        for (int i = 0; i < r.BoneCount(); ++i) {
            worst = std::max(
                worst, glm::distance(r.BoneObject(i)->GetTransform().Position(), r.Body(i)->Position()));
        }
        return worst;
    }
};

TEST_F(RagdollTest, BuildsOneJointedBodyPerMainBoneThatFollowsTheAnimation) {
    ASSERT_NE(Load({"Humanoid"}), nullptr);
    RagdollController& r = Ragdoll();
    ASSERT_TRUE(r.IsBuilt());
    EXPECT_EQ(r.BoneCount(), 12);
    TestHarness::Step(2);
    // The floor has a collider but no Rigidbody, so it does not add to the count.
    EXPECT_EQ(PhysicsScene::World().BodyCount(), 12);
    int joints = 0;
    for (int i = 0; i < r.BoneCount(); ++i) {
        const auto* joint = r.Body(i)->Owner().GetComponent<Physics::Joint>();
        // Having the component is not enough: its handle must also name a constraint that is live
        // in the physics world.
        joints += joint != nullptr && PhysicsScene::World().IsValid(joint->Handle()) ? 1 : 0;
        EXPECT_NE(r.Body(i)->Owner().GetComponent<RagdollMuscle>(), nullptr);
    }
    // Every bone but the root hangs from a parent, so 12 bodies need 12 - 1 = 11 joints.
    EXPECT_EQ(joints, 11);
    // A bone can be looked up by its last name alone or by its full path from the rig root, with
    // the same index as the result.
    EXPECT_EQ(r.BoneIndex("LeftLowerLeg"), r.BoneIndex("Hips/LeftUpperLeg/LeftLowerLeg"));

    // Two seconds of idling: gravity does not pull a strong character down, the bodies stay on
    // the bones, and nothing loses balance.
    int lost = 0;
    auto sub = r.LoseBalance().Subscribe([&] { ++lost; });
    TestHarness::StepSeconds(2.0f);
    EXPECT_EQ(lost, 0);
    EXPECT_TRUE(r.HasBalance());
    EXPECT_LT(MaxBoneToBodyDistance(r), 0.05f);
    EXPECT_GT(HipsBodyHeight(r), 0.85f);
    EXPECT_NEAR(r.Strength(), 1.0f, 1e-5f);
}

// One character goes through three moves of its root that must be told apart: small steps while
// alive are followed, a large jump carries the bodies with it, and a nudge after death is ignored.
TEST_F(RagdollTest, TheMusclesCarryTheBodiesAlongAWalkAJumpTakesThemAndACorpseStaysPut) {
    ASSERT_NE(Load({"Humanoid"}), nullptr);
    RagdollController& r = Ragdoll();
    Transform& root = r.GetTransform();
    int lost = 0;
    auto sub = r.LoseBalance().Subscribe([&] { ++lost; });
    TestHarness::Step(5);

    // Two seconds of a 3 m/s walk, moved frame by frame as a navigation agent does.
    float worst = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        // 3 m/s over 1/60 s is 0.05 m a frame, or 6 m over the 120 frames. The 0.15 m limit below
        // therefore allows a lag of three frames of travel.
        root.SetPosition(root.Position() + glm::vec3(3.0f * Dt, 0, 0));
        TestHarness::Step(1);
        // The gap is sampled every frame, since a check at the end alone would miss bodies that
        // fell behind and caught up.
        worst = std::max(worst, MaxBoneToBodyDistance(r));
    }
    EXPECT_LT(worst, 0.15f) << "the bodies keep up with the walking bones, a frame or two behind";
    EXPECT_NEAR(r.Body(0)->Position().x, root.Position().x, 0.15f);

    // A jump (a spawn, a scripted move) takes the bodies along instead of tearing them loose.
    root.SetPosition(root.Position() + glm::vec3(0, 0, 8));
    TestHarness::Step(2);
    EXPECT_LT(MaxBoneToBodyDistance(r), 0.1f);
    // Covering 8 m in one frame by velocity would take 8 * 60 = 480 m/s. A low speed shows that
    // the bodies were moved along and did not keep the jump as motion.
    EXPECT_LT(MaxBodySpeed(r), 5.0f);
    EXPECT_EQ(lost, 0);
    EXPECT_TRUE(r.HasBalance());

    // A corpse lies where it fell when its root is moved a little.
    r.SetState(RagdollState::Dead);
    // The body gets three seconds to fall and settle before its hips are recorded, or the rest of
    // the fall would count as movement.
    TestHarness::StepSeconds(3.0f);
    const glm::vec3 hips = r.Body(0)->Position();
    root.SetPosition(root.Position() + glm::vec3(0.3f, 0, 0));
    TestHarness::Step(3);
    // The root moved 0.3 m, so a corpse that followed it would miss this 0.05 m limit by a wide
    // margin.
    EXPECT_LT(glm::distance(r.Body(0)->Position(), hips), 0.05f);
    // The transform is checked apart from the body, because a moved root could shift one and leave
    // the other in place.
    EXPECT_LT(glm::distance(r.Body(0)->GetTransform().Position(), hips), 0.05f);
}

TEST_F(RagdollTest, StrongHitLosesBalanceFallsAndGetsUpWithinBoundedTime) {
    ASSERT_NE(Load({"Humanoid"}), nullptr);
    RagdollController& r = Ragdoll();
    TestHarness::Step(10);
    int lost = 0;
    int regained = 0;
    auto a = r.LoseBalance().Subscribe([&] { ++lost; });
    // The check sits inside the callback, so it tests the order of the events as well as their
    // number: balance must have been lost once before it is regained.
    auto b = r.RegainBalance().Subscribe([&] {
        ++regained;
        EXPECT_EQ(lost, 1);
    });
    const int chest = r.BoneIndex("Chest");
    r.MuscleHit(chest, 5.0f, {0, 0, 1500}, r.Body(chest)->Position());
    TestHarness::Step(3);
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(r.HasBalance());

    float lowest = HipsBodyHeight(r);
    float seconds = 0.0f;
    // The 8 s limit keeps a character that stays down from hanging the test. The loop then ends
    // with regained still 0 and the next check fails.
    while (regained == 0 && seconds < 8.0f) {
        TestHarness::Step(1);
        seconds += Dt;
        // Tracks the lowest point over the whole fall, because by the time the loop ends the hips
        // are on their way up again.
        lowest = std::min(lowest, HipsBodyHeight(r));
    }
    EXPECT_EQ(regained, 1);
    // The sum is 5.3 s, well under the loop's own 8 s limit, so a slow recovery is reported here
    // as too slow.
    EXPECT_LT(seconds, 4.0f + 0.8f + 0.5f) << "longest fall plus the get-up, with room for the settle check";
    EXPECT_LT(lowest, 0.5f) << "the character fell";
    EXPECT_TRUE(r.HasBalance());
    // Standing again where it fell, the bodies back on the animated bones.
    TestHarness::Step(30);
    EXPECT_GT(HipsBodyHeight(r), 0.85f);
    EXPECT_LT(MaxBoneToBodyDistance(r), 0.05f);
    // The character started at z = 0 and was pushed along +z, so a root still near zero would mean
    // that it snapped back to where it stood before the fall.
    EXPECT_GT(r.Owner().GetTransform().Position().z, 0.2f) << "the root moved under the fallen hips";
    // Getting up must not count as a second loss of balance.
    EXPECT_EQ(lost, 1);
}

TEST_F(RagdollTest, LightHitStaggersThenTheMuscleRecovers) {
    ASSERT_NE(Load({"Humanoid"}), nullptr);
    RagdollController& r = Ragdoll();
    TestHarness::Step(10);
    int lost = 0;
    auto a = r.LoseBalance().Subscribe([&] { ++lost; });
    const int arm = r.BoneIndex("LeftLowerArm");
    // Taken before the hit, as the reference for how far the body and the bone swing out.
    const glm::vec3 rest = r.Body(arm)->Position();
    r.MuscleHit(arm, 3.0f, {0, 0, 150}, r.Body(arm)->Position());
    // The second argument of the hit weakens the muscle by 0.2 per unit here: 1 - 3 * 0.2 = 0.4.
    // The neighbouring upper arm loses half as much, 1 - 3 * 0.1 = 0.7, and the other arm loses
    // nothing.
    EXPECT_NEAR(r.MuscleWeight(arm), 0.4f, 1e-4f);
    EXPECT_NEAR(r.MuscleWeight(r.BoneIndex("LeftUpperArm")), 0.7f, 1e-4f);
    EXPECT_FLOAT_EQ(r.MuscleWeight(r.BoneIndex("RightLowerArm")), 1.0f);
    // Six steps are 0.1 s, early enough to catch the arm out of place before the muscle pulls it
    // back.
    TestHarness::Step(6);
    EXPECT_GT(glm::distance(r.Body(arm)->Position(), rest), 0.05f) << "the arm swung away";
    // The shown arm leans towards its body while the muscle is weak.
    EXPECT_GT(glm::distance(r.BoneObject(arm)->GetTransform().Position(), rest), 0.02f);
    TestHarness::StepSeconds(2.0f);
    EXPECT_EQ(lost, 0);
    EXPECT_FLOAT_EQ(r.MuscleWeight(arm), 1.0f);
    EXPECT_LT(MaxBoneToBodyDistance(r), 0.05f);
}

// Full-strength muscles hold their bodies kinematically on the pose, so physics solves nothing for
// a standing character; a hit hands every body back to the simulation for the reaction time, and
// only recovered muscles take theirs back after it.
TEST_F(RagdollTest, StandingBodiesRideTheAnimationUntilAHitLetsThemGo) {
    ASSERT_NE(Load({"Humanoid"}), nullptr);
    RagdollController& r = Ragdoll();
    // Reads the live flag of each body on every call, so the same lambda serves before and after
    // each change of state.
    auto kinematicCount = [&] {
        int n = 0;
        for (int i = 0; i < r.BoneCount(); ++i) {
            n += r.Body(i)->IsKinematic() ? 1 : 0;
        }
        return n;
    };
    TestHarness::StepSeconds(0.5f);
    EXPECT_EQ(kinematicCount(), r.BoneCount());
    EXPECT_LT(MaxBoneToBodyDistance(r), 0.02f);

    const int arm = r.BoneIndex("LeftLowerArm");
    r.MuscleHit(arm, 3.0f, {0, 0, 150}, r.Body(arm)->Position());
    // No step runs between the hit and this check, so the bodies must be released inside MuscleHit
    // itself.
    EXPECT_EQ(kinematicCount(), 0) << "the push must reach a simulated arm, and through it the rest";
    TestHarness::StepSeconds(0.3f);
    EXPECT_EQ(kinematicCount(), 0) << "still reacting";
    // About 0.7 s after the hit the two kinds of muscle differ: the untouched lower leg has its
    // body back on the animation, while the weakened arm is still simulated.
    TestHarness::StepSeconds(0.4f);
    EXPECT_FALSE(r.Body(arm)->IsKinematic()) << "a weak muscle leaves its body to physics";
    EXPECT_TRUE(r.Body(r.BoneIndex("RightLowerLeg"))->IsKinematic());
    TestHarness::StepSeconds(1.5f);
    EXPECT_FLOAT_EQ(r.MuscleWeight(arm), 1.0f);
    EXPECT_EQ(kinematicCount(), r.BoneCount());
    EXPECT_LT(MaxBoneToBodyDistance(r), 0.02f);

    // Falling, dying or being reset gives every body back.
    r.SetState(RagdollState::Dead);
    // Again there is no step in between: SetState releases the bodies before it returns.
    EXPECT_EQ(kinematicCount(), 0);
    r.SetState(RagdollState::Alive);
    // Time to get back up and for the muscles to take their bodies back, after which every body is
    // kinematic once more.
    TestHarness::StepSeconds(3.0f);
    EXPECT_TRUE(r.HasBalance());
    EXPECT_EQ(kinematicCount(), r.BoneCount());
    r.ResetPose();
    EXPECT_EQ(kinematicCount(), 0);

    // A copy made while the bodies ride the animation is hit like any character.
    TestHarness::StepSeconds(0.5f);
    // Makes sure the original is fully kinematic at the moment of copying, as that is the state
    // under test.
    ASSERT_EQ(kinematicCount(), r.BoneCount());
    GameObject* copy = Data::Instantiate(r.Owner());
    ASSERT_NE(copy, nullptr);
    // The copy would otherwise stand inside the original and the two sets of bodies would collide.
    copy->GetTransform().SetPosition({3, 0, 0});
    TestHarness::StepSeconds(0.5f);
    auto* twin = copy->GetComponent<RagdollController>();
    ASSERT_NE(twin, nullptr);
    ASSERT_TRUE(twin->IsBuilt());
    const int twinArm = twin->BoneIndex("LeftLowerArm");
    twin->MuscleHit(twinArm, 3.0f, {0, 0, 150}, twin->Body(twinArm)->Position());
    // The copy was made from kinematic bodies, so each of its own is checked for being free after
    // the hit. One left kinematic would not react to the push.
    for (int i = 0; i < twin->BoneCount(); ++i) {
        EXPECT_FALSE(twin->Body(i)->IsKinematic()) << "bone " << i;
    }
}

// A ray holds its push on whatever body it touches, once a frame (frames and fixed steps don't line
// up, so a step may take two hits or none). However strong and long, a push on a fallen character
// speeds the hit body up to the cap and no further, so a held ray throws it a few metres.
TEST_F(RagdollTest, HeldPushesOnAFallenCharacterStopAtTheSpeedCap) {
    struct Case {
        const char* Name;
        const char* Bone;
        float Force;
        int HitsPerFrame;
    } cases[] = {
        {"strong on the hips", "Hips", 2500.0f, 1},
        {"strong on a light forearm", "LeftLowerArm", 2500.0f, 1},
        {"weak on the chest", "Chest", 300.0f, 1},
        {"three rays on the hips", "Hips", 2500.0f, 3},
    };
    constexpr float Cap = 7.0f; // the controller's default
    constexpr float Held = 2.0f;
    const glm::vec3 along(0.0f, 0.0f, 1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from an empty world, so a fallen character from the case before cannot
        // get in the way. The asset root is set again before the template is loaded.
        TestHarness::ResetWorld();
        Data::AssetDatabase::SetRoot(SH_ASSET_ROOT);
        ASSERT_NE(Load({"Humanoid"}), nullptr);
        RagdollController& r = Ragdoll();
        TestHarness::Step(10);
        const int chest = r.BoneIndex("Chest");
        // The knock-down goes along -z, against the pushes that follow, so the distance measured
        // later cannot be credited to the fall.
        r.MuscleHit(chest, 5.0f, -along * 1500.0f, r.Body(chest)->Position());
        TestHarness::StepSeconds(1.0f);
        // The cap is tested on a fallen character. If it were still standing or had got up
        // already, the numbers below would describe something else.
        ASSERT_FALSE(r.HasBalance());

        const int bone = r.BoneIndex(c.Bone);
        // Measured from the hips after the fall, so only the travel under the held push and the
        // slide after it is counted.
        const glm::vec3 start = r.Body(0)->Position();
        float hitFastest = 0.0f;
        float massFastest = 0.0f; // the whole body's: limbs swinging round it may briefly outrun it
        float mass = 0.0f;
        for (int i = 0; i < r.BoneCount(); ++i) {
            mass += r.Body(i)->Mass();
        }
        for (float t = 0.0f; t < Held; t += Dt) {
            // Several hits land before a single step. With three rays of 2500 that is 7500 in one
            // frame, and the cap has to hold for their sum and not just for each hit.
            for (int i = 0; i < c.HitsPerFrame; ++i) {
                // The contact point is read again for each hit, so the push stays on the body as
                // it moves away.
                r.MuscleHit(bone, 1.0f, along * c.Force, r.Body(bone)->Position());
            }
            TestHarness::Step(1);
            // Only the speed along the push counts. A limb swinging sideways or falling is not
            // what the cap limits.
            hitFastest = std::max(hitFastest, glm::dot(r.Body(bone)->Velocity(), along));
            float momentum = 0.0f;
            for (int i = 0; i < r.BoneCount(); ++i) {
                // The sum of mass times speed divided by the total mass gives the speed of the
                // centre of mass, in which a light limb whipping round weighs little.
                momentum += r.Body(i)->Mass() * glm::dot(r.Body(i)->Velocity(), along);
            }
            massFastest = std::max(massFastest, momentum / mass);
        }
        TestHarness::StepSeconds(2.0f); // let go: it slides to a stop
        const float carried = glm::dot(r.Body(0)->Position() - start, along);
        EXPECT_LT(hitFastest, Cap + 0.25f);
        EXPECT_LT(massFastest, Cap);
        // The bound is 7 * (2 + 1) = 21 m: two seconds at the cap, plus one more second's worth
        // for the slide.
        EXPECT_LT(carried, Cap * (Held + 1.0f)) << "held, then a slide";
        // Without a lower bound, a push that did nothing at all would pass every check above.
        EXPECT_GT(carried, 1.0f) << "the push still moves it";
    }
}

// A push only ever speeds a body up: one already past the cap (thrown, falling) keeps its speed.
TEST_F(RagdollTest, APushNeverHoldsBackABodyFasterThanTheCap) {
    // The second character is the control. It gets the same treatment except for the push, so
    // friction and contacts slow both in the same way.
    ASSERT_NE(Load({"Humanoid", "Humanoid"}), nullptr);
    RagdollController& pushed = Ragdoll(0);
    RagdollController& twin = Ragdoll(1);
    pushed.SetState(RagdollState::Dead);
    twin.SetState(RagdollState::Dead);
    TestHarness::StepSeconds(2.0f);
    for (RagdollController* r : {&pushed, &twin}) {
        for (int i = 0; i < r->BoneCount(); ++i) {
            // 10 m/s is above the cap of 7. Every body gets the same velocity, so the joints do
            // not drag the hips to another speed.
            r->Body(i)->SetVelocity({0.0f, 0.0f, 10.0f});
        }
    }
    pushed.MuscleHit(0, 1.0f, {0.0f, 0.0f, 2500.0f}, pushed.Body(0)->Position());
    TestHarness::Step(2);
    // Compared with the twin instead of with 10, because both have lost a little speed over the
    // two steps.
    EXPECT_NEAR(pushed.Body(0)->Velocity().z, twin.Body(0)->Velocity().z, 0.05f);
    // A push that clamped the speed to the cap would have left the body at 7 or below.
    EXPECT_GT(pushed.Body(0)->Velocity().z, 7.0f);
}

TEST_F(RagdollTest, HitsThroughTheMuscleReceiverReachTheRagdoll) {
    ASSERT_NE(Load({"Humanoid"}), nullptr);
    RagdollController& r = Ragdoll();
    TestHarness::Step(2);
    const int head = r.BoneIndex("Head");
    auto* muscle = r.Body(head)->Owner().GetComponent<RagdollMuscle>();
    ASSERT_NE(muscle, nullptr);
    // The muscle sits on the body's own object and leads back to the controller, so code that has
    // only found a body can still hit the character.
    EXPECT_EQ(muscle->Controller(), &r);
    muscle->Hit(1.0f, {0, 0, 10}, r.Body(head)->Position());
    // One unit of weakening costs 0.2, so the head goes from 1 to 0.8, just as if the controller
    // had been hit directly.
    EXPECT_NEAR(r.MuscleWeight(head), 0.8f, 1e-4f);

    // Index 99 is beyond the 12 bones, and the next call carries a NaN force, which would spread
    // through the simulation if it were applied. Both must be dropped whole, the weakening
    // included.
    r.MuscleHit(99, 1.0f, {0, 0, 10}, {0, 0, 0});
    r.MuscleHit(head, 1.0f, {0, std::nanf(""), 0}, {0, 0, 0});
    // No step has run since the valid hit, so the muscle has not recovered and 0.8 must still hold
    // exactly.
    EXPECT_NEAR(r.MuscleWeight(head), 0.8f, 1e-4f) << "bad hits change nothing";
}

TEST_F(RagdollTest, DeadBodiesComeToRestOnTheGround) {
    ASSERT_NE(Load({"Humanoid"}), nullptr);
    RagdollController& r = Ragdoll();
    TestHarness::Step(5);
    r.SetState(RagdollState::Dead);
    EXPECT_FALSE(r.HasBalance());
    auto* animator = r.Owner().GetComponentInChildren<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_FALSE(animator->Enabled()) << "the animation no longer drives the bones";
    TestHarness::StepSeconds(5.0f);
    // Nearly at rest after five seconds: joints that fight each other or the floor would keep some
    // body moving.
    EXPECT_LT(MaxBodySpeed(r), 0.05f);
    for (int i = 0; i < r.BoneCount(); ++i) {
        const float y = r.Body(i)->Position().y;
        EXPECT_GT(y, 0.0f) << "body " << i << " sank through the floor";
        EXPECT_LT(y, 0.5f) << "body " << i << " is not lying down";
    }
    // The limit is 1 mm here against 5 cm for a living character, since the bones now take their
    // places from the bodies.
    EXPECT_LT(MaxBoneToBodyDistance(r), 1e-3f) << "the bones show the bodies";

    // Alive again: it gets up, and no RegainBalance is owed since it never lost balance.
    int regained = 0;
    auto sub = r.RegainBalance().Subscribe([&] { ++regained; });
    r.SetState(RagdollState::Alive);
    // The animator was switched off by death and must be back as soon as SetState returns, before
    // any step.
    EXPECT_TRUE(animator->Enabled());
    TestHarness::StepSeconds(1.5f);
    EXPECT_TRUE(r.HasBalance());
    // The two events come in pairs. Dying did not raise a loss, so a listener that counts both
    // would go out of balance if one were raised here.
    EXPECT_EQ(regained, 0);
    EXPECT_GT(HipsBodyHeight(r), 0.85f);
}

TEST_F(RagdollTest, KinematicBodiesDoNotMove) {
    ASSERT_NE(Load({"Humanoid"}), nullptr);
    RagdollController& r = Ragdoll();
    TestHarness::Step(5);
    // A frozen pose, so following the animation means standing still.
    r.Owner().GetComponentInChildren<Animator>()->SetSpeed(0.0f);
    r.SetState(RagdollState::Kinematic);
    TestHarness::Step(5);
    // Positions are recorded after the switch to Kinematic has settled, so the change of state
    // itself is not taken for movement.
    std::vector<glm::vec3> before;
    for (int i = 0; i < r.BoneCount(); ++i) {
        EXPECT_TRUE(r.Body(i)->IsKinematic());
        before.push_back(r.Body(i)->Position());
    }
    // Two ways in are tried: a hit through the controller, and an impulse on a body directly,
    // which goes round any check the controller makes.
    r.MuscleHit(0, 5.0f, {0, 0, 5000}, r.Body(0)->Position());
    r.Body(2)->AddForce({0, 0, 5000}, Physics::ForceMode::Impulse);
    TestHarness::StepSeconds(1.0f);
    for (int i = 0; i < r.BoneCount(); ++i) {
        EXPECT_LT(glm::distance(r.Body(i)->Position(), before[static_cast<size_t>(i)]), 1e-4f)
            << "body " << i;
    }
    EXPECT_TRUE(r.HasBalance());
    EXPECT_FLOAT_EQ(r.Strength(), 1.0f);
}

TEST_F(RagdollTest, KinematicAfterDeathKeepsTheLyingPose) {
    ASSERT_NE(Load({"Humanoid"}), nullptr);
    RagdollController& r = Ragdoll();
    r.SetState(RagdollState::Dead);
    TestHarness::StepSeconds(3.0f);
    // Records where the hips bone lies, which is the pose to keep. Going back to the animation
    // would lift it to standing height.
    const glm::vec3 lying = r.BoneObject(0)->GetTransform().Position();
    r.SetState(RagdollState::Kinematic);
    TestHarness::StepSeconds(0.5f);
    EXPECT_LT(glm::distance(r.BoneObject(0)->GetTransform().Position(), lying), 1e-3f);
    // The body is checked against the same point as the bone, so neither may drift from the lying
    // pose.
    EXPECT_LT(glm::distance(r.Body(0)->Position(), lying), 1e-3f);
}

TEST_F(RagdollTest, DestroyingTheCharacterLeavesNoBodiesOrJoints) {
    ASSERT_NE(Load({"Humanoid", "Humanoid"}), nullptr);
    TestHarness::Step(2);
    EXPECT_EQ(PhysicsScene::World().BodyCount(), 24);
    RagdollController& first = Ragdoll(0);
    std::vector<Physics::JointHandle> joints;
    // Starts at 1 because the root bone has no joint, and reading a handle from it would go
    // through a null pointer.
    for (int i = 1; i < first.BoneCount(); ++i) {
        // The handles are stored by value while the character exists, as the Joint components can
        // no longer be asked once it is destroyed.
        joints.push_back(first.Body(i)->Owner().GetComponent<Physics::Joint>()->Handle());
    }
    GameObject::Destroy(&first.Owner());
    TestHarness::Step(2);
    // Exactly one character's 12 bodies remain, so the second ragdoll was not touched by removing
    // the first.
    EXPECT_EQ(PhysicsScene::World().BodyCount(), 12);
    for (const auto& joint : joints) {
        EXPECT_FALSE(PhysicsScene::World().IsValid(joint));
    }
    EXPECT_EQ(RagdollStage::RagdollCount(), 1);

    // The controller removed on its own takes its bodies too.
    GameObject& second = Character(1);
    // Only the component is destroyed and its object stays, so the bodies must be removed by the
    // controller's own clean-up and not as part of the character.
    GameObject::Destroy(second.GetComponent<RagdollController>());
    TestHarness::Step(2);
    EXPECT_EQ(PhysicsScene::World().BodyCount(), 0);
    // The holder object for the bodies must go as well, or an empty child would stay under the
    // character.
    EXPECT_EQ(second.GetTransform().Find("Ragdoll"), nullptr);
    EXPECT_EQ(RagdollStage::RagdollCount(), 0);
}

// A bad setup fails the load (scene or template), so no half-built character ever runs.
TEST_F(RagdollTest, BadSetupIsRefusedAtLoadNamingTheFieldAndBuildsNothing) {
    // Each row is a bone list and a piece of text its error must contain. In the "parent later"
    // row the parent does exist in the hierarchy, but no earlier entry lists it, and that is what
    // gets refused.
    struct Case {
        const char* Name;
        const char* Bones;
        const char* Error;
        // Extra is pasted in right after the bone list, so it has to bring its own leading comma.
        // Rows that leave it out add nothing.
        const char* Extra = "";
    } cases[] = {
        {"missing bone", R"([{"Bone": "Hips/Tail"}])", "Hips/Tail"},
        {"parent later",
         R"([{"Bone": "Hips"}, {"Bone": "Hips/LeftUpperLeg/LeftLowerLeg", "Parent": "Hips/LeftUpperLeg"}])",
         "not an earlier bone"},
        {"root with parent", R"([{"Bone": "Hips", "Parent": "Hips"}])", "root body"},
        {"no mass", R"([{"Bone": "Hips", "Mass": 0}])", "positive mass"},
        {"empty", "[]", "empty"},
        {"no push speed", R"([{"Bone": "Hips"}])", "_maxPushSpeed", R"(, "_maxPushSpeed": 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TestHarness::ResetWorld();
        // The smallest rig the rows need: a Hips, an upper leg and a lower leg under Model. Every
        // path except "Hips/Tail" resolves, so the other rows fail for the reason they are named
        // after.
        const std::string scene =
            fmt::format(R"({{"objects": [{{"name": "C", "components": [{{"type": "RagdollController",
            "_rigRoot": "C/Model", "_bones": {}{}}}], "children": [{{"name": "Model", "children": [{{"name": "Hips",
            "children": [{{"name": "LeftUpperLeg", "children": [{{"name": "LeftLowerLeg"}}]}}]}}]}}]}}]}})",
                        c.Bones, c.Extra);
        Scene* bad = SceneManager::CreateScene("Bad");
        // Loads through SceneLoader directly, because the test needs the error text of the result.
        const Result<void> loaded = Data::LoadSceneText(scene, "Bad.json", *bad);
        ASSERT_FALSE(loaded);
        // The message has to lead from the outside in: file and object, then the component, then
        // the field or bone at fault.
        EXPECT_NE(loaded.Error().find("Bad.json: object 'C'"), std::string::npos) << loaded.Error();
        EXPECT_NE(loaded.Error().find("RagdollController"), std::string::npos) << loaded.Error();
        EXPECT_NE(loaded.Error().find(c.Error), std::string::npos) << loaded.Error();
        EXPECT_EQ(FindObjectOfType<RagdollController>(), nullptr);
        // Steps the world even after the refusal, so that a ragdoll built late, on the first
        // frames, would be caught too.
        TestHarness::Step(2);
        EXPECT_EQ(PhysicsScene::World().BodyCount(), 0);
    }
}

TEST_F(RagdollTest, VariantsChangeColourSizeAndArmour) {
    ASSERT_NE(Load({"Humanoid", "HumanoidBlue", "HumanoidLarge", "HumanoidArmoured", "HumanoidOrange"}),
              nullptr);
    TestHarness::Step(2);
    // Five characters with 12 bodies each, so no variant adds or drops a bone.
    EXPECT_EQ(PhysicsScene::World().BodyCount(), 60);
    // Returns null when the path is missing, after recording a failure that names it.
    auto meshAt = [](int character, const char* path) {
        Transform* t = Character(character).GetTransform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t != nullptr ? t->Owner().GetComponent<Render::MeshRenderer>() : nullptr;
    };
    const char* chest = "Model/Hips/LowerSpine/MiddleSpine/Chest/Mesh";
    const char* helmet = "Model/Hips/LowerSpine/MiddleSpine/Chest/Neck/Head/Helmet";
    // The index follows the load order: 0 plain, 1 blue, 2 large, 3 armoured, 4 orange.
    EXPECT_NE(meshAt(0, chest)->SharedMaterial(), meshAt(1, chest)->SharedMaterial());
    EXPECT_NE(meshAt(1, chest)->SharedMaterial(), meshAt(4, chest)->SharedMaterial());
    EXPECT_EQ(meshAt(0, helmet)->Shape(), Render::MeshShape::None);
    EXPECT_EQ(meshAt(3, helmet)->Shape(), Render::MeshShape::Box);
    // The large one is taller, its ragdoll with it, and it stands just as well.
    const float hips = Ragdoll(0).Body(0)->Position().y;
    // The bodies must scale with the character: hips at 0.9 m on the plain one would have to be at
    // 1.17 m on the large one.
    EXPECT_NEAR(Ragdoll(2).Body(0)->Position().y, hips * 1.3f, 0.02f);
    TestHarness::StepSeconds(1.0f);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(Ragdoll(i).HasBalance()) << i;
        EXPECT_LT(MaxBoneToBodyDistance(Ragdoll(i)), 0.06f) << i;
    }
}

// The skinned humanoid: its model's skin is driven by the same bones, so the ragdoll lays the body
// down, and a pose copied onto another character (as a soul takes its enemy's) shows on its skin.
TEST_F(RagdollTest, SkinnedHumanoidsFollowTheirRagdollAndTakeACopiedPose) {
    TestHarness::InstallService(Render::RenderScene::Install);
    ASSERT_NE(Load({"HumanoidSkinned", "HumanoidSkinned"}), nullptr);
    const auto skin = [](int i) {
        return Character(i).GetComponentInChildren<Render::SkinnedMeshRenderer>();
    };
    const auto animator = [](int i) { return Character(i).GetComponentInChildren<Animation::Animator>(); };
    ASSERT_NE(skin(0), nullptr);
    ASSERT_NE(skin(1), nullptr);
    // Before any step the renderer has not looked up its bones, so the list is empty. The 18 found
    // later outnumber the ragdoll's 12, as the skin uses bones that have no body of their own.
    EXPECT_EQ(skin(0)->Bones().size(), 0u) << "bound at the first draw";
    animator(0)->SetBool("IsMoving", true);
    TestHarness::Step(20);
    EXPECT_EQ(skin(0)->Bones().size(), 18u);
    EXPECT_GT(skin(0)->WorldBounds().Max.y, 1.6f) << "standing";

    // The second, its animator and ragdoll off as a soul's copy has them, takes the runner's pose:
    // its skin, seen from its own root, matches.
    animator(1)->SetEnabled(false);
    Ragdoll(1).SetEnabled(false);
    ASSERT_TRUE(animator(0)->CopyPoseTo(*animator(1)));
    // One step refreshes the skin's bounds, and its tiny time step keeps the runner from moving on
    // to another pose before the two are compared.
    TestHarness::Step(1, 1e-6f);
    // The characters share a pose and a facing and differ only in place, so their bounds must
    // differ by exactly this offset on each axis.
    const glm::vec3 offset = Character(1).GetTransform().Position() - Character(0).GetTransform().Position();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(skin(1)->WorldBounds().Min[axis], skin(0)->WorldBounds().Min[axis] + offset[axis], 0.02f);
        EXPECT_NEAR(skin(1)->WorldBounds().Max[axis], skin(0)->WorldBounds().Max[axis] + offset[axis], 0.02f);
    }

    Ragdoll(0).SetState(RagdollState::Dead);
    TestHarness::Step(180);
    // The skin reached above 1.6 m when standing. Half of that shows that the drawn body went down
    // with the ragdoll.
    EXPECT_LT(skin(0)->WorldBounds().Max.y, 0.8f) << "lying on the floor";
}

} // namespace
