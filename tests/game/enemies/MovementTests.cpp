// Both kinds of enemy movement on the real navigation mesh and the real physics world.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/SceneLoader.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationScene.h"
#include "engine/navigation/Registration.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Registration.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/UpdateSystem.h"
#include "game/enemies/NavMeshMovement.h"
#include "game/enemies/PhysicsMovement.h"
#include "game/enemies/Registration.h"
#include "tests/support/GameHarness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;
using Enemies::EnemyMovement;
using Enemies::NavMeshMovement;
using Enemies::PhysicsMovement;

namespace {

// A 30 × 30 floor with its top at y = 0, baked for navigation.
constexpr const char* Floor = R"({"name": "Floor", "position": [0, -0.5, 0],
    "components": [{"type": "BoxCollider", "_size": [30, 1, 30]}, {"type": "NavMeshSurface", "_layerMask": 1}]})";

// An agent of radius 0.5 with stopping distance 1: it counts as arrived within 1 + 0.5 + 0.08.
std::string NavEnemy(const std::string& movementExtra = "") {
    // The extra text goes in after the last field of the movement and so has to begin with a
    // comma. It may repeat a field that is already there; the cases of bad set-up count on the
    // later value winning.
    return R"({"name": "Enemy", "layer": 8, "position": [0, 0, -6], "components": [
        {"type": "NavMeshAgent", "_radius": 0.5},
        {"type": "NavMeshMovement", "_agent": "Enemy", "_maxSpeed": 4, "_stoppingDistance": 1, "_rotationSpeed": 200)" +
           movementExtra + "}]}";
}

// A capsule standing on the floor (its centre at y = 1), unable to tip over.
std::string PhysicsEnemy(const std::string& movementExtra = "", const char* position = "[0, 1, -6]") {
    // Movement, body and collider sit on one object, and the movement refers to the other two by
    // that object's name. Both the position and the extra text are pasted in as raw JSON.
    return std::string(R"({"name": "Enemy", "layer": 8, "position": )") + position + R"(, "components": [
        {"type": "Rigidbody", "_constraints": 112}, {"type": "CapsuleCollider"},
        {"type": "PhysicsMovement", "_rigidbody": "Enemy", "_collider": "Enemy", "_maxSpeed": 3, "_stoppingDistance": 1)" +
           movementExtra + "}]}";
}

// The floor comes first and the enemy is the only other object, so whatever moves or updates in
// the level belongs to that enemy.
std::string Level(const std::string& enemy) {
    return std::string(R"({"objects": [)") + Floor + ", " + enemy + "]}";
}

class MovementTest : public testing::Test {
protected:
    void SetUp() override {
        _previousDataPath = Application::PersistentDataPath();
        Application::SetPersistentDataPath(""); // bake every time, keep nothing on disk
        TestHarness::ResetGame();
        // The types must be registered before a level is loaded, because the loader finds them by
        // name.
        Physics::RegisterTypes();
        Navigation::RegisterTypes();
        Enemies::RegisterTypes();
        TestHarness::InstallService(Physics::PhysicsScene::Install, Physics::PhysicsSettings{});
        TestHarness::InstallService(Navigation::NavigationScene::Install);
    }
    void TearDown() override {
        // The game goes down while the data path is still empty, and the path is restored after
        // that.
        TestHarness::ResetGame();
        Application::SetPersistentDataPath(_previousDataPath);
    }

    // Loads the level and runs one step, so agents and bodies have joined their worlds.
    GameObject& LoadEnemy(const std::string& enemy) {
        Scene* scene = TestHarness::LoadSceneJson(Level(enemy), "Level");
        // EXPECT is used because the ASSERT macros return without a value, which a function
        // returning a reference can't do.
        EXPECT_NE(scene, nullptr);
        GameObject* object = scene != nullptr ? scene->Find("Enemy") : nullptr;
        EXPECT_NE(object, nullptr);
        TestHarness::Step(1, Time::FixedDeltaTime());
        return *object;
    }

    // Every value IsMoving delivered, the current one on subscribing first.
    Subscription Record(EnemyMovement& movement) {
        // Delivered values are appended to `_moving`. The caller holds the subscription in a local
        // for as long as it wants to record.
        return movement.IsMoving.Subscribe([this](bool moving) { _moving.push_back(moving); });
    }

    // One fixed step at a time lets a loop look at the arrival after each step and stop on the
    // very step that brings it.
    static void StepOnce() { TestHarness::Step(1, Time::FixedDeltaTime()); }

    // Belongs to the fixture and not to the game, so resetting the game leaves it filled; a test
    // that records twice has to clear it.
    std::vector<bool> _moving;
    std::string _previousDataPath;
};

TEST_F(MovementTest, NavigationAgentWalksToTheDestinationAndStopsThere) {
    GameObject& enemy = LoadEnemy(NavEnemy());
    auto* movement = enemy.GetComponent<NavMeshMovement>();
    auto* agent = enemy.GetComponent<Navigation::NavMeshAgent>();
    ASSERT_NE(movement, nullptr);
    ASSERT_NE(agent, nullptr);
    // The agent takes its speed, turning rate and stopping distance from the movement.
    EXPECT_FLOAT_EQ(agent->Speed(), 4.0f);
    EXPECT_FLOAT_EQ(agent->AngularSpeed(), 200.0f);
    EXPECT_FLOAT_EQ(agent->StoppingDistance(), 1.0f);
    // The modifier multiplies the maximum speed, 4 × 0.5 = 2, and reaches the agent at once,
    // without a step. It is set back to 1 before the walk.
    movement->SetSpeedModifier(0.5f);
    EXPECT_FLOAT_EQ(agent->Speed(), 2.0f);
    EXPECT_FLOAT_EQ(movement->CurrentSpeed(), 2.0f);
    movement->SetSpeedModifier(1.0f);

    Subscription recording = Record(*movement);
    const glm::vec3 dest{0, 0, 6};
    // Unlike the physics kind, which sets off on SetDestination, this one waits for Move.
    movement->SetDestination(dest);
    // A destination alone doesn't set it walking.
    const glm::vec3 start = enemy.GetTransform().Position();
    TestHarness::StepSeconds(0.3f, Time::FixedDeltaTime());
    EXPECT_LT(glm::distance(enemy.GetTransform().Position(), start), 0.05f);
    movement->Move();
    // The cap keeps a stuck enemy from hanging the test. The way is 12 long less the 1.58 of
    // tolerance, about 2.6 s at speed 4.
    for (int i = 0; i < 500 && !movement->DestReached(); ++i) {
        StepOnce();
    }
    ASSERT_TRUE(movement->DestReached());
    // 1 of stopping distance + 0.5 of radius + 0.08 of error.
    EXPECT_LE(glm::distance(enemy.GetTransform().Position(), dest), 1.58f);
    // Exactly one start and one stop: no flicker on the way or at the goal.
    EXPECT_EQ(_moving, (std::vector<bool>{false, true, false}));
    // Arrived, it stays put and drops out of the fixed pass.
    const glm::vec3 end = enemy.GetTransform().Position();
    TestHarness::StepSeconds(0.5f, Time::FixedDeltaTime());
    EXPECT_LT(glm::distance(enemy.GetTransform().Position(), end), 0.05f);
    EXPECT_EQ(UpdateSys::UpdateSystem::FixedUpdateCount(), 0);
}

// The test reads the agent's position before the crowd moves it in the same step, so a placed
// agent is measured exactly where it was put.
TEST_F(MovementTest, NavigationArrivalToleranceIsStoppingDistancePlusRadiusPlusError) {
    // The two distances lie on either side of 1.58, so a change to any of the three terms by more
    // than a few hundredths shows.
    struct Case {
        float Distance;
        bool Arrived;
    };
    for (const Case c : {Case{1.57f, true}, Case{1.6f, false}}) {
        SCOPED_TRACE(c.Distance);
        // SetUp ran once for both cases, so the second has to clear away the first one's level
        // itself.
        TestHarness::ResetGame();
        GameObject& enemy = LoadEnemy(NavEnemy());
        auto* movement = enemy.GetComponent<NavMeshMovement>();
        ASSERT_NE(movement, nullptr);
        const glm::vec3 dest{3, 0, 2};
        movement->SetDestination(dest);
        movement->Move();
        // Placed after Move, while the enemy counts as moving, so the next step measures this
        // distance and not one it has walked to.
        enemy.GetTransform().SetPosition(dest - glm::vec3(c.Distance, 0, 0));
        StepOnce();
        EXPECT_EQ(movement->DestReached(), c.Arrived);
        EXPECT_EQ(movement->IsMoving.Value(), !c.Arrived);
    }
}

TEST_F(MovementTest, NavigationMoveAfterArrivalKeepsDestReachedUntilTheNextStep) {
    GameObject& enemy = LoadEnemy(NavEnemy());
    auto* movement = enemy.GetComponent<NavMeshMovement>();
    ASSERT_NE(movement, nullptr);
    const glm::vec3 dest{3, 0, 2};
    movement->SetDestination(dest);
    movement->Move();
    enemy.GetTransform().SetPosition(dest - glm::vec3(1, 0, 0));
    StepOnce();
    ASSERT_TRUE(movement->DestReached());

    // Move switches IsMoving at once but leaves the old arrival standing; it is the next step that
    // measures again.
    movement->Move();
    EXPECT_TRUE(movement->DestReached());
    EXPECT_TRUE(movement->IsMoving.Value());
    // 6 away is well beyond 1.58, so the step takes the arrival back.
    enemy.GetTransform().SetPosition(dest - glm::vec3(6, 0, 0));
    StepOnce();
    EXPECT_FALSE(movement->DestReached());
    // Stopped, the last result stands however far the enemy is.
    movement->Stop();
    // 1 away would count as arrived, but a stopped movement isn't measured, so the result stays
    // false.
    enemy.GetTransform().SetPosition(dest - glm::vec3(1, 0, 0));
    StepOnce();
    EXPECT_FALSE(movement->DestReached());
}

// Straight above the mesh the distance never falls within the tolerance; standing under the
// destination at the end of the path is arrival all the same.
TEST_F(MovementTest, NavigationDestinationAboveTheMeshIsReachedFromBelow) {
    GameObject& enemy = LoadEnemy(NavEnemy());
    auto* movement = enemy.GetComponent<NavMeshMovement>();
    ASSERT_NE(movement, nullptr);
    // The goal is 3 above the floor, so even from directly below the distance is about 3, more
    // than the tolerance of 1.58.
    movement->SetDestination({4, 3, 2});
    movement->Move();
    for (int i = 0; i < 500 && !movement->DestReached(); ++i) {
        StepOnce();
    }
    EXPECT_TRUE(movement->DestReached());
    EXPECT_FALSE(movement->IsMoving.Value());
}

TEST_F(MovementTest, NavigationDisablePhysicsIsFinal) {
    GameObject& enemy = LoadEnemy(NavEnemy());
    auto* movement = enemy.GetComponent<NavMeshMovement>();
    auto* agent = enemy.GetComponent<Navigation::NavMeshAgent>();
    ASSERT_NE(movement, nullptr);
    ASSERT_NE(agent, nullptr);
    movement->SetDestination({0, 0, 6});
    movement->Move();
    // Gets the enemy going, so that DisablePhysics has a walk and a path to cut short.
    TestHarness::StepSeconds(0.3f, Time::FixedDeltaTime());
    movement->DisablePhysics();
    EXPECT_FALSE(agent->Enabled());
    EXPECT_FALSE(agent->HasPath());
    EXPECT_FALSE(movement->IsMoving.Value());

    const glm::vec3 held = enemy.GetTransform().Position();
    // Orders given from here on must come to nothing: no movement, and no new destination passed
    // on to the agent.
    movement->SetDestination({8, 0, -8});
    movement->Move();
    EXPECT_FALSE(movement->IsMoving.Value());
    TestHarness::StepSeconds(0.5f, Time::FixedDeltaTime());
    // Compared exactly, without a tolerance, because with the agent disabled nothing should touch
    // the position at all.
    EXPECT_EQ(enemy.GetTransform().Position(), held);
    EXPECT_NE(agent->Destination(), glm::vec3(8, 0, -8));
}

TEST_F(MovementTest, PhysicsBodyWalksOnThePlaneFacingItsWayAndStopsWithinStoppingDistance) {
    GameObject& enemy = LoadEnemy(PhysicsEnemy());
    auto* movement = enemy.GetComponent<PhysicsMovement>();
    auto* body = enemy.GetComponent<Physics::Rigidbody>();
    ASSERT_NE(movement, nullptr);
    ASSERT_NE(body, nullptr);
    Subscription recording = Record(*movement);
    const glm::vec3 dest{4, 1, 2};
    movement->SetDestination(dest);
    // SetDestination alone sets this kind moving; no call to Move is needed.
    EXPECT_TRUE(movement->IsMoving.Value());
    TestHarness::StepSeconds(0.5f, Time::FixedDeltaTime());
    // Height is left out of the direction: from (0, -6) to (4, 2) on x and z is (4, 8), normalised
    // about (0.45, 0.89).
    const glm::vec3 heading = glm::normalize(glm::vec3(dest.x, 0, dest.z) - glm::vec3(0, 0, -6));
    // Multiplying by (1, 0, 1) drops the vertical part, which belongs to gravity. A dot product
    // above 0.99 means within about 8 degrees of the heading.
    EXPECT_GT(glm::dot(glm::normalize(body->Velocity() * glm::vec3(1, 0, 1)), heading), 0.99f);
    // After half a second it should be close to its maximum speed of 3.
    EXPECT_GT(glm::length(body->Velocity() * glm::vec3(1, 0, 1)), 2.5f);
    EXPECT_GT(glm::dot(enemy.GetTransform().Forward(), heading), 0.99f); // turned towards its way

    for (int i = 0; i < 500 && !movement->DestReached(); ++i) {
        StepOnce();
    }
    ASSERT_TRUE(movement->DestReached());
    // The stopping distance of 1 with 0.1 to spare; the radius is not added here as it is for the
    // navigation agent.
    EXPECT_LE(glm::distance(body->Position(), dest), 1.1f);
    EXPECT_NEAR(body->Position().y, 1.0f, 0.05f); // gravity kept it on the floor
    EXPECT_EQ(_moving, (std::vector<bool>{false, true, false}));
    const glm::vec3 end = body->Position();
    TestHarness::StepSeconds(0.5f, Time::FixedDeltaTime());
    EXPECT_LT(glm::distance(body->Position(), end), 0.05f);

    movement->Move(); // clears the arrival at once, unlike the navigation kind
    EXPECT_FALSE(movement->DestReached());
}

TEST_F(MovementTest, PhysicsDestinationStraightAboveIsApproachedOnThePlaneAndReached) {
    GameObject& enemy = LoadEnemy(PhysicsEnemy());
    auto* movement = enemy.GetComponent<PhysicsMovement>();
    auto* body = enemy.GetComponent<Physics::Rigidbody>();
    ASSERT_NE(movement, nullptr);
    ASSERT_NE(body, nullptr);
    // The body's centre stays at y = 1 and the goal is at y = 6, so the distance can't fall below
    // about 5, and the stopping distance of 1 can't end the walk. Being underneath has to count.
    const glm::vec3 dest{2, 6, -4};
    movement->SetDestination(dest);
    for (int i = 0; i < 500 && !movement->DestReached(); ++i) {
        StepOnce();
        // Right below the goal the direction on the plane has no length, and normalising it would
        // give NaN. Checking at each step names the step where that first happens.
        ASSERT_FALSE(std::isnan(body->Position().x)) << "step " << i;
    }
    ASSERT_TRUE(movement->DestReached());
    // Much tighter than the stopping distance: the enemy has to walk until it is practically
    // underneath.
    EXPECT_LT(glm::distance(glm::vec2(body->Position().x, body->Position().z), glm::vec2(dest.x, dest.z)),
              0.05f);
    EXPECT_NEAR(body->Position().y, 1.0f, 0.05f);
    EXPECT_FALSE(movement->IsMoving.Value());
}

TEST_F(MovementTest, PhysicsDisablePhysicsLeavesAKinematicBodyWithoutCollider) {
    GameObject& enemy = LoadEnemy(PhysicsEnemy());
    auto* movement = enemy.GetComponent<PhysicsMovement>();
    auto* body = enemy.GetComponent<Physics::Rigidbody>();
    auto* collider = enemy.GetComponent<Physics::Collider>();
    ASSERT_NE(movement, nullptr);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(collider, nullptr);
    movement->DisablePhysics();
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(collider->Enabled());
    // It can still be told to move, but a kinematic body is not walked by velocity.
    const glm::vec3 held = body->Position();
    movement->SetDestination({5, 1, 5});
    // Here the two kinds differ: after DisablePhysics the navigation kind refuses to move, while
    // this one still reports moving though its body stays put.
    EXPECT_TRUE(movement->IsMoving.Value());
    TestHarness::StepSeconds(0.5f, Time::FixedDeltaTime());
    EXPECT_LT(glm::distance(body->Position(), held), 1e-3f);
}

TEST_F(MovementTest, IsMovingPublishesOnlyChanges) {
    for (const std::string& enemyJson : {NavEnemy(), PhysicsEnemy()}) {
        TestHarness::ResetGame();
        // Left over from the first kind, the values would spoil the comparison for the second.
        _moving.clear();
        GameObject& enemy = LoadEnemy(enemyJson);
        // Asking for the base class finds either kind, so one body of the loop serves both.
        auto* movement = enemy.GetComponent<EnemyMovement>();
        ASSERT_NE(movement, nullptr);
        SCOPED_TRACE(movement->TypeName());
        Subscription recording = Record(*movement);
        // The single true comes from SetDestination for the physics kind and from the first Move
        // for the navigation kind. The repeated Move and Stop must add nothing to either.
        movement->SetDestination({5, 1, 5});
        movement->Move();
        movement->Move();
        movement->Stop();
        movement->Stop();
        EXPECT_EQ(_moving, (std::vector<bool>{false, true, false}));
    }
}

TEST_F(MovementTest, BadSetUpFailsTheLoadNamingObjectAndField) {
    // Enemy is a string and not a literal because some of the cases are put together by the
    // functions above.
    struct Case {
        std::string Enemy;
        const char* Expected;
    };
    // The cases fall into two groups: numbers below 0, given through the extra text, and
    // references left out, which need an object written in full.
    const Case cases[] = {
        {NavEnemy(R"(, "_maxSpeed": -1)"), "_maxSpeed must be 0 or more"},
        {NavEnemy(R"(, "_stoppingDistance": -0.5)"), "_stoppingDistance must be 0 or more"},
        {R"({"name": "Enemy", "components": [{"type": "NavMeshMovement", "_maxSpeed": 4}]})",
         "_agent is not set"},
        {PhysicsEnemy(R"(, "_rotationSpeed": -2)"), "_rotationSpeed must be 0 or more"},
        {R"({"name": "Enemy", "components": [{"type": "CapsuleCollider"},
            {"type": "PhysicsMovement", "_collider": "Enemy"}]})",
         "_rigidbody is not set"},
        {R"({"name": "Enemy", "components": [{"type": "Rigidbody"},
            {"type": "PhysicsMovement", "_rigidbody": "Enemy"}]})",
         "_collider is not set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected);
        TestHarness::ResetGame();
        Scene* bad = SceneManager::CreateScene("Bad");
        // The text is loaded directly, not through the harness, to get at the error itself.
        // "Bad.json" is no file on disk, just the name that the error has to repeat.
        const Result<void> loaded = Data::LoadSceneText(Level(c.Enemy), "Bad.json", *bad);
        ASSERT_FALSE(loaded);
        // File and object are looked for as one piece, so the message has to give them together
        // and in this order.
        EXPECT_NE(loaded.Error().find("Bad.json: object 'Enemy'"), std::string::npos) << loaded.Error();
        EXPECT_NE(loaded.Error().find(c.Expected), std::string::npos) << loaded.Error();
        EXPECT_EQ(loaded.Error().find('\n'), std::string::npos) << loaded.Error();
    }
}

} // namespace
