/*
 * Drives rigid bodies through the physics world and compares the results with values worked out by
 * hand. Each test places bodies and colliders, changes them through handles, advances the world by
 * fixed steps and reads back poses, velocities or ray hits. Some changes must show at once and
 * others only after a step, and the tests are ordered to tell these apart. Handles of destroyed
 * bodies are used on purpose, to show that they are ignored even when their slot has a new owner.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include <array>
#include <cmath>

using namespace Engine::Physics;

TEST_F(PhysicsTest, FallingBodyCoversHalfGTSquaredInOneSecond) {
    const BodyHandle body = Crate({0, 100, 0}, 1);
    Steps(50); // 50 × 0.02 s
    const float fallen = 100.0f - World.BodyPose(body).Position.y;
    // The exact distance is 4.905. Adding up 50 steps with the velocity at the end of each gives
    // 9.81 × 0.02² × 1275 = 5.003, and the 0.15 allowance covers that difference. Velocity has no
    // such stepping error, so its check is tighter.
    EXPECT_NEAR(fallen, 0.5f * 9.81f * 1.0f, 0.15f);
    EXPECT_NEAR(World.Velocity(body).y, -9.81f, 0.01f);
}

TEST_F(PhysicsTest, BodyWithoutGravityStaysPut) {
    const BodyHandle body = Crate({0, 10, 0}, 1);
    World.SetUseGravity(body, false);
    Steps(20);
    EXPECT_FLOAT_EQ(World.BodyPose(body).Position.y, 10.0f);
    // Gravity must take hold again even though the body has been motionless for 20 steps.
    World.SetUseGravity(body, true);
    Steps(5);
    EXPECT_LT(World.BodyPose(body).Position.y, 10.0f);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode Mode;
        float Mass;
        float Amount;
        float ExpectedDeltaV;
    };
    const float h = World.Settings().FixedStep;
    // The four modes are mass and time in combination. With mass 4, amount 10 and h = 0.02 s:
    // Impulse divides by mass, 2.5; VelocityChange does neither, 10; Force divides by mass and
    // multiplies by h, 0.05; Acceleration multiplies by h, 0.2.
    const std::array<Case, 4> cases{{
        {ForceMode::Impulse, 4.0f, 10.0f, 10.0f / 4.0f},
        {ForceMode::VelocityChange, 4.0f, 10.0f, 10.0f},
        {ForceMode::Force, 4.0f, 10.0f, 10.0f / 4.0f * h},
        {ForceMode::Acceleration, 4.0f, 10.0f, 10.0f * h},
    }};
    for (const Case& c : cases) {
        BodyDef def;
        def.Mass = c.Mass;
        def.UseGravity = false;
        def.AngularDrag = 0;
        const BodyHandle body = World.CreateBody(def);
        World.AddForce(body, {c.Amount, 0, 0}, c.Mode);
        // Force and Acceleration act over time, so exactly one step has to pass before the change
        // can be compared.
        World.Step();
        EXPECT_NEAR(World.Velocity(body).x, c.ExpectedDeltaV, 1e-4f) << static_cast<int>(c.Mode);
        World.DestroyBody(body);
    }
}

TEST_F(PhysicsTest, ForceAtAPointOffCentreSpinsTheBody) {
    BodyDef def;
    def.UseGravity = false;
    const BodyHandle body = World.CreateBody(def);
    // The torque is the offset crossed with the force: (1, 0, 0) × (0, 0, 1) = (0, -1, 0), hence
    // the negative spin about y. An impulse takes effect immediately, so no step is needed before
    // reading.
    World.AddForceAtPosition(body, {0, 0, 1}, {1, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(World.Velocity(body).z, 1.0f, 1e-5f);
    EXPECT_LT(World.AngularVelocity(body).y, 0.0f) << "a push on +x towards +z turns it clockwise about y";

    World.SetFreezeRotation(body, {true, true, true});
    // Clears the spin from the first push, so that the zero checked below says something about the
    // torque alone.
    World.SetAngularVelocity(body, glm::vec3(0));
    World.AddTorque(body, {0, 5, 0}, ForceMode::Impulse);
    EXPECT_EQ(World.AngularVelocity(body), glm::vec3(0));
    World.SetFreezeRotation(body, {false, false, false});
    World.AddTorque(body, {0, 2, 0}, ForceMode::VelocityChange);
    // Exactly 2 also shows that the torque applied while frozen was dropped, not saved up for
    // later.
    EXPECT_NEAR(World.AngularVelocity(body).y, 2.0f, 1e-4f);
}

// Drag is applied once per step, so the expected speed is 10 / 1.02^50 = 3.715. The continuous
// formula 10 · e^-1 gives 3.679, which the tolerance of 0.01 tells apart.
TEST_F(PhysicsTest, DragSlowsABodyDown) {
    BodyDef def;
    def.UseGravity = false;
    def.Drag = 1.0f;
    def.Velocity = {10, 0, 0};
    const BodyHandle body = World.CreateBody(def);
    Steps(50);
    // v / (1 + drag·h) per step: 10 / 1.02^50.
    EXPECT_NEAR(World.Velocity(body).x, 10.0f / std::pow(1.02f, 50.0f), 0.01f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsMovesAndPushesDynamicOnes) {
    Floor();
    const BodyHandle pusher = Crate({0, 0.5f, 0}, 2, 1.0f, /*kinematic*/ true);
    const BodyHandle crate = Crate({1.5f, 0.5f, 0}, 3);
    for (int i = 1; i <= 50; ++i) {
        // The target is given before each step and must be reached in that same step. Its advance
        // of 0.04 per 0.02 s is what makes the velocity 2 below.
        World.MoveBodyTo(pusher, {{0.04f * static_cast<float>(i), 0.5f, 0}, glm::quat(1, 0, 0, 0)});
        World.Step();
        EXPECT_NEAR(World.BodyPose(pusher).Position.x, 0.04f * static_cast<float>(i), 1e-5f);
    }
    EXPECT_NEAR(World.Velocity(pusher).x, 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(World.BodyPose(pusher).Position.y, 0.5f) << "gravity doesn't move it";
    EXPECT_GT(World.BodyPose(crate).Position.x, 2.4f) << "the crate was pushed ahead";

    // Setting the pose shifts the body by 7 units. Treated as a move over one step, that would be
    // a speed of 350 and would fling away whatever it touched.
    World.SetBodyPose(pusher, {{-5, 0.5f, 0}, glm::quat(1, 0, 0, 0)});
    World.Step();
    EXPECT_FLOAT_EQ(World.BodyPose(pusher).Position.x, -5.0f);
    EXPECT_NEAR(glm::length(World.Velocity(pusher)), 0.0f, 1e-4f) << "a teleport is not a move";
}

TEST_F(PhysicsTest, SwitchingKinematicKeepsThePlaceAndHandsBackToGravity) {
    const BodyHandle body = Crate({0, 10, 0}, 1, 1.0f, true);
    Steps(10);
    EXPECT_FLOAT_EQ(World.BodyPose(body).Position.y, 10.0f);
    World.SetKinematic(body, false);
    Steps(10);
    // Ten steps of free fall cover about 0.2, so 9.9 is passed with room to spare.
    EXPECT_LT(World.BodyPose(body).Position.y, 9.9f);
    World.SetKinematic(body, true);
    // Read after the switch: from here on the speed gained while falling must not carry the body
    // further.
    const float y = World.BodyPose(body).Position.y;
    Steps(10);
    EXPECT_FLOAT_EQ(World.BodyPose(body).Position.y, y);
}

TEST_F(PhysicsTest, DestroyedBodiesLeaveNothingBehind) {
    Floor(1);
    const BodyHandle body = Crate({0, 3, 0}, 2);
    // Crate returns just the body, so a ray from above fetches its collider; the crate at y = 3 is
    // hit before the floor.
    const ColliderHandle collider = [&] {
        RaycastHit hit;
        EXPECT_TRUE(World.Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
        return hit.Collider;
    }();
    EXPECT_EQ(World.BodyCount(), 1);
    EXPECT_EQ(World.ColliderCount(), 2);
    World.DestroyBody(body);
    EXPECT_FALSE(World.IsValid(body));
    EXPECT_FALSE(World.IsValid(collider));
    EXPECT_EQ(World.BodyCount(), 0);
    // The floor's collider belongs to no body, so it remains although the body count is zero.
    EXPECT_EQ(World.ColliderCount(), 1);
    RaycastHit hit;
    ASSERT_TRUE(World.Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.User, 1u);

    // The freed slot is reused; the old handle must not resolve to the newcomer.
    const BodyHandle newcomer = Crate({0, 3, 0}, 3);
    // The index is the same for both, so it can't tell an old handle from a new one by itself.
    EXPECT_EQ(newcomer.Index, body.Index);
    EXPECT_FALSE(World.IsValid(body));
    World.SetVelocity(body, {100, 0, 0}); // ignored
    World.DestroyBody(body);              // ignored
    EXPECT_TRUE(World.IsValid(newcomer));
    EXPECT_EQ(World.Velocity(newcomer), glm::vec3(0));
    Steps(3);
}

TEST_F(PhysicsTest, DisabledCollidersAndBodiesLeaveTheQueries) {
    const ColliderHandle wall = StaticBox({0, 0, 5}, glm::vec3(0.5f), 1);
    RaycastHit hit;
    World.SetColliderEnabled(wall, false);
    EXPECT_FALSE(World.Raycast({0, 0, 0}, {0, 0, 1}, 10, hit));
    World.SetColliderEnabled(wall, true);
    EXPECT_TRUE(World.Raycast({0, 0, 0}, {0, 0, 1}, 10, hit));

    const BodyHandle body = Crate({0, 0, 2}, 2);
    // Without gravity the crate is still on the ray's line when it is enabled again after the
    // steps.
    World.SetUseGravity(body, false);
    World.SetBodyEnabled(body, false);
    ASSERT_TRUE(World.Raycast({0, 0, 0}, {0, 0, 1}, 10, hit));
    // With the nearer crate at z = 2 disabled, the ray goes on to the wall at z = 5.
    EXPECT_EQ(hit.User, 1u);
    Steps(5);
    World.SetBodyEnabled(body, true);
    ASSERT_TRUE(World.Raycast({0, 0, 0}, {0, 0, 1}, 10, hit));
    EXPECT_EQ(hit.User, 2u);
}

TEST_F(PhysicsTest, ReparentedColliderMovesWithItsNewBody) {
    const ColliderHandle part = StaticBox({0, 0, 5}, glm::vec3(0.25f), 7);
    BodyDef def;
    def.Placement.Position = {0, 0, 10};
    def.UseGravity = false;
    const BodyHandle body = World.CreateBody(def);
    // The given pose is relative to the body: (0, 0, 10) + (0, 1, 0) puts the part at (0, 1, 10).
    // Its half size is 0.25, so a ray at y = 0 misses it and one at y = 1 hits.
    World.AttachCollider(part, body, {{0, 1, 0}, glm::quat(1, 0, 0, 0)});
    EXPECT_EQ(World.ColliderBody(part), body);
    RaycastHit hit;
    EXPECT_FALSE(World.Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    ASSERT_TRUE(World.Raycast({0, 1, 0}, {0, 0, 1}, 20, hit));
    EXPECT_EQ(hit.User, 7u);
    EXPECT_EQ(hit.Body, body);
    World.SetBodyPose(body, {{3, 0, 10}, glm::quat(1, 0, 0, 0)});
    // The collider's world pose follows the body at once, without a step.
    EXPECT_EQ(World.ColliderWorldPose(part).Position, glm::vec3(3, 1, 10));

    // An empty body handle detaches the collider, and the pose then counts in world space. This
    // has to come before DestroyBody, which takes attached colliders with it.
    World.AttachCollider(part, {}, {{0, 0, 5}, glm::quat(1, 0, 0, 0)});
    World.DestroyBody(body);
    EXPECT_TRUE(World.IsValid(part)) << "a detached collider outlives its old body";
    EXPECT_TRUE(World.Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
}
