/*
 * Checks hinge joints, a toppling stack and the repeatability of whole simulations. The scenes are
 * built from joints and boxes, run for a few seconds of fixed steps, and judged by geometry that
 * must still hold, such as link spacing or a limit angle. The last test builds the same scene in
 * two separate worlds and compares their final states number by number.
 */
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/PhysicsSetups.h"
#include "tests/support/TestLog.h"

#include <cmath>
#include <vector>

using namespace Engine::Physics;

TEST_F(PhysicsTest, ChainHangsTogetherFromItsAnchor) {
    const TestHarness::Chain chain = TestHarness::BuildChain(World, {});
    ASSERT_EQ(chain.Links.size(), 8u);
    for (JointHandle joint : chain.Joints) {
        EXPECT_TRUE(World.IsValid(joint));
    }
    Steps(200);
    const glm::vec3 anchor{0, 10, 0};
    const glm::vec3 first = World.BodyPose(chain.Links[0]).Position;
    // Links hang 0.6 apart, with the first one half of that from the anchor. The tolerances allow
    // for a little stretch at the joints.
    EXPECT_NEAR(glm::distance(first, anchor), 0.3f, 0.05f);
    for (std::size_t i = 1; i < chain.Links.size(); ++i) {
        const float gap = glm::distance(World.BodyPose(chain.Links[i]).Position,
                                        World.BodyPose(chain.Links[i - 1]).Position);
        EXPECT_NEAR(gap, 0.6f, 0.06f) << "link " << i;
    }
    // Hanging straight, the last link would be at 10 - 0.3 - 7 × 0.6 = 5.5, so 8 leaves room for a
    // chain that is still swinging.
    EXPECT_LT(World.BodyPose(chain.Links.back()).Position.y, 8.0f) << "it swung down";
    for (std::size_t i = 1; i < chain.Joints.size(); ++i) {
        EXPECT_LE(std::abs(World.HingeAngle(chain.Joints[i])), 72.0f);
    }
}

TEST_F(PhysicsTest, HingeLimitsHoldAndDestroyingABodyEndsItsJoints) {
    BodyDef def;
    def.Placement.Position = {0.5f, 5, 0};
    const BodyHandle door = World.CreateBody(def);
    ColliderDef box;
    box.HalfExtents = {0.5f, 0.05f, 0.5f};
    box.Body = door;
    World.CreateCollider(box);
    JointDef hinge;
    hinge.BodyA = door;
    // The anchor is local to the door: (0.5, 5, 0) + (-0.5, 0, 0) puts the hinge at (0, 5, 0), on
    // the door's edge.
    hinge.Anchor = {-0.5f, 0, 0};
    hinge.Axis = {0, 0, 1};
    hinge.MinAngleDegrees = -30.0f;
    hinge.MaxAngleDegrees = 30.0f;
    const JointHandle joint = World.CreateJoint(hinge);
    ASSERT_TRUE(World.IsValid(joint));
    Steps(100);
    EXPECT_NEAR(std::abs(World.HingeAngle(joint)), 30.0f, 3.0f) << "gravity pulls it onto its limit";
    const float y = World.BodyPose(door).Position.y;
    // The door's centre is 0.5 from the hinge, so at 30° it hangs 0.5 × sin 30° = 0.25 lower, at y
    // = 4.75.
    EXPECT_NEAR(y, 5.0f - 0.5f * std::sin(glm::radians(30.0f)), 0.05f);

    // A minimum above the maximum turns the limits off.
    World.SetHingeLimits(joint, 1, -1);
    Steps(100);
    EXPECT_LT(World.BodyPose(door).Position.y, y - 0.1f) << "free, it hangs lower";

    World.DestroyBody(door);
    EXPECT_FALSE(World.IsValid(joint));
    // The joint already ended with its body. Destroying it again through the old handle must do
    // nothing, and the world must still step.
    World.DestroyJoint(joint);
    Steps(2);

    JointDef orphan;
    // A joint without a first body is refused with an empty handle and one logged error.
    EXPECT_TRUE(World.CreateJoint(orphan).IsNone());
    EXPECT_EQ(TestLog::TakeErrors().size(), 1u);
}

TEST_F(PhysicsTest, StackTopples) {
    const TestHarness::Stack stack = TestHarness::BuildTopplingStack(World, {});
    // Taken before the first step, since the drop is measured from the built height.
    const float topStart = World.BodyPose(stack.Crates.back()).Position.y;
    Steps(300);
    EXPECT_LT(World.BodyPose(stack.Crates.back()).Position.y, topStart - 3.0f);
}

TEST(PhysicsDeterminism, SameSetUpGivesTheSameWorldAfterManySteps) {
    // Builds a world from nothing, steps it 200 times and returns the final state as a flat list
    // of floats. The world is local, so the two runs share no bodies or slots.
    auto run = [] {
        PhysicsWorld world;
        const TestHarness::Stack stack = TestHarness::BuildTopplingStack(world, {});
        TestHarness::ChainDef chainDef;
        chainDef.Anchor = {5, 6, 0};
        const TestHarness::Chain chain = TestHarness::BuildChain(world, chainDef);
        for (int i = 0; i < 200; ++i) {
            world.Step();
        }
        std::vector<float> state;
        for (BodyHandle body : stack.Crates) {
            const Pose pose = world.BodyPose(body);
            state.insert(state.end(), {pose.Position.x, pose.Position.y, pose.Position.z, pose.Rotation.w});
        }
        for (BodyHandle body : chain.Links) {
            const Pose pose = world.BodyPose(body);
            state.insert(state.end(), {pose.Position.x, pose.Position.y, pose.Position.z});
        }
        return state;
    };
    // Compares exactly, without a tolerance: small differences grow quickly in a collapsing stack.
    // A NaN would fail as well, since it doesn't equal itself.
    EXPECT_EQ(run(), run());
}
