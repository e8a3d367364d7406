/*
 * Loads a small JSON level into a real scene and drives a nav mesh agent through its components,
 * with physics and navigation installed as services. Loading the scene makes the surface bake a
 * mesh from colliders, or read a kept one from the data folder; fixed time steps then move the
 * agent and its transform. The tests check walking, stopping, warping and leaving the crowd, and
 * also when the kept mesh is reused. Each test has its own data folder, so a mesh kept by one
 * can't reach another.
 */
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationScene.h"
#include "engine/navigation/Registration.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Registration.h"
#include "tests/support/Harness.h"
#include "tests/support/TempPath.h"
#include "tests/support/TestLog.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using namespace Engine;
using namespace Engine::Navigation;

namespace {

// A 30 × 30 floor (top at y = 0) with a wall across the middle, 12 long; the agent starts on
// one side of it. `wallX` moves the wall, to change the bake input.
std::string LevelJson(float wallX = 0.0f, const char* agentExtra = "") {
    // The wall is 12 by 1 around its centre, so at wallX 0 it fills x from -6 to 6 and z from -0.5
    // to 0.5. The text in agentExtra goes straight after the agent's last value, so it has to
    // start with a comma.
    return std::string(R"({"objects": [
      {"name": "Floor", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "_size": [30, 1, 30]}, {"type": "NavMeshSurface", "_layerMask": 1}]},
      {"name": "Wall", "position": [)") +
           std::to_string(wallX) + R"(, 1, 0], "components": [{"type": "BoxCollider", "_size": [12, 2, 1]}]},
      {"name": "Crate", "position": [8, 0.5, 8], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]},
      {"name": "Agent", "layer": 8, "position": [0, 0, -6],
       "components": [{"type": "NavMeshAgent", "_speed": 4, "_stoppingDistance": 0.5)" +
           agentExtra + R"(}, {"type": "CapsuleCollider"}]}
    ]})";
}

class AgentComponentTest : public testing::Test {
protected:
    void SetUp() override {
        TestHarness::ResetWorld();
        Physics::RegisterTypes();
        Navigation::RegisterTypes();
        TestHarness::InstallService(Physics::PhysicsScene::Install, Engine::Physics::PhysicsSettings{});
        TestHarness::InstallService(NavigationScene::Install);
        // The test's name is part of the folder name, which keeps the cached meshes of different
        // tests apart.
        _dataDir = Testing::ProcessTempPath(std::string("physcomp_nav_") +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier run would hold a mesh, and the first load would then read it
        // instead of baking.
        std::filesystem::remove_all(_dataDir);
        // The path is global to the application, so it is saved here and put back in TearDown.
        _previousDataPath = Application::PersistentDataPath();
        Application::SetPersistentDataPath(_dataDir.string());
    }
    void TearDown() override {
        // The world goes while its data path still holds; the path and the folder follow.
        TestHarness::ResetWorld();
        Application::SetPersistentDataPath(_previousDataPath);
        std::filesystem::remove_all(_dataDir);
    }
    std::filesystem::path _dataDir;
    std::string _previousDataPath;
};

TEST_F(AgentComponentTest, AgentWalksAroundTheWallAndStopsWithinItsStoppingDistance) {
    Scene* scene = TestHarness::LoadSceneJson(LevelJson(), "Level");
    ASSERT_NE(NavigationScene::Mesh(), nullptr);
    GameObject* agentObject = scene->Find("Agent");
    auto* agent = agentObject->GetComponent<NavMeshAgent>();
    const glm::vec3 destination{0, 0, 6};
    agent->SetDestination(destination);

    float widest = 0.0f;
    bool facedMotion = false;
    // The step limit makes a stuck agent fail the checks below instead of hanging the test.
    for (int i = 0; i < 1000 && !agent->IsStopped(); ++i) {
        TestHarness::Step(1, Time::FixedDeltaTime());
        const glm::vec3 p = agentObject->GetTransform().Position();
        widest = std::max(widest, std::abs(p.x));
        const glm::vec3 v = agent->Velocity();
        // Facing is judged only above 3 of the top speed of 4, when the agent walks steadily. A
        // dot product over 0.95 means within about 18 degrees of its motion.
        if (glm::length(v) > 3.0f &&
            glm::dot(agentObject->GetTransform().Forward(), glm::normalize(v)) > 0.95f) {
            facedMotion = true; // forward is -Z: the object looks where it walks
        }
        // The wall ends at x = 6, so the check stops at 5.5 to leave room for cutting the corner.
        // Its face is at z = 0.5, so 0.9 also keeps the agent's centre well clear of it.
        if (std::abs(p.x) < 5.5f) {
            ASSERT_GT(std::abs(p.z), 0.9f) << "walked through the wall at step " << i;
        }
    }
    const glm::vec3 end = agentObject->GetTransform().Position();
    EXPECT_TRUE(agent->IsStopped());
    // Height is left out, as the agent may rest slightly above or below the floor. The limit is
    // its stopping distance of 0.5 plus a little slack.
    EXPECT_LE(glm::distance(glm::vec2(end.x, end.z), glm::vec2(destination.x, destination.z)), 0.5f + 0.05f);
    EXPECT_GT(widest, 6.0f); // it went round the wall's end, not through it
    EXPECT_TRUE(facedMotion);
    // Once arrived it stays put.
    TestHarness::StepSeconds(1.0f, Time::FixedDeltaTime());
    EXPECT_LT(glm::distance(agentObject->GetTransform().Position(), end), 0.05f);
}

TEST_F(AgentComponentTest, StoppingHaltsTheAgentAndResumingWalksOn) {
    Scene* scene = TestHarness::LoadSceneJson(LevelJson(), "Level");
    GameObject* agentObject = scene->Find("Agent");
    auto* agent = agentObject->GetComponent<NavMeshAgent>();
    agent->SetDestination({-12, 0, -6});
    TestHarness::StepSeconds(0.5f, Time::FixedDeltaTime());
    // The goal is 12 away and half a second at speed 4 covers 2 at most, so much of the path must
    // be left for the stop to interrupt.
    ASSERT_GT(agent->RemainingDistance(), 5.0f);
    agent->Stop();
    // Clearing the velocity as well takes away any slowing down, so the position sampled a step
    // later should hold.
    agent->SetVelocity(glm::vec3(0.0f));
    TestHarness::Step(1, Time::FixedDeltaTime());
    const glm::vec3 held = agentObject->GetTransform().Position();
    TestHarness::StepSeconds(1.0f, Time::FixedDeltaTime());
    EXPECT_LT(glm::distance(agentObject->GetTransform().Position(), held), 0.05f);
    // Stopping keeps the path, which is why Resume can walk on without a new destination.
    // ResetPath is the call that drops it.
    EXPECT_TRUE(agent->HasPath());
    agent->Resume();
    TestHarness::StepSeconds(1.0f, Time::FixedDeltaTime());
    // A second at speed 4 would cover 4 units; asking for 2 leaves time to speed up.
    EXPECT_GT(glm::distance(agentObject->GetTransform().Position(), held), 2.0f);
    agent->ResetPath();
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);
}

TEST_F(AgentComponentTest, MovingTheTransformWarpsAndDisablingLeavesTheCrowd) {
    Scene* scene = TestHarness::LoadSceneJson(LevelJson(), "Level");
    GameObject* agentObject = scene->Find("Agent");
    auto* agent = agentObject->GetComponent<NavMeshAgent>();
    TestHarness::Step(1, Time::FixedDeltaTime());
    ASSERT_TRUE(agent->IsOnNavMesh());
    agentObject->GetTransform().SetPosition({10, 0, 10});
    // The agent has to take over the moved transform. If it didn't, its simulated position would
    // pull the object back towards the start.
    TestHarness::Step(2, Time::FixedDeltaTime());
    EXPECT_LT(glm::distance(agentObject->GetTransform().Position(), glm::vec3(10, 0, 10)), 0.2f);
    agentObject->SetActive(false);
    // Checked without a step in between: disabling takes the agent out of the crowd at once, as
    // destroying it does below. Coming back is checked only after a step.
    EXPECT_EQ(NavigationScene::AgentCrowd()->AgentCount(), 0);
    agentObject->SetActive(true);
    TestHarness::Step(1, Time::FixedDeltaTime());
    EXPECT_EQ(NavigationScene::AgentCrowd()->AgentCount(), 1);
    GameObject::DestroyImmediate(agentObject);
    EXPECT_EQ(NavigationScene::AgentCrowd()->AgentCount(), 0);
}

// A ragdoll can throw a character far off the mesh before it gets up there: its agent goes back
// to the nearest walkable point and walks on, rather than standing off the mesh for good.
TEST_F(AgentComponentTest, AgentMovedFarOffTheMeshIsPutBackOnItAndWalksOn) {
    Scene* scene = TestHarness::LoadSceneJson(LevelJson(), "Level");
    GameObject* agentObject = scene->Find("Agent");
    auto* agent = agentObject->GetComponent<NavMeshAgent>();
    TestHarness::Step(1, Time::FixedDeltaTime());
    agentObject->GetTransform().SetPosition({27, 0, -6}); // the floor ends at x = 15
    const glm::vec3 destination{-10, 0, -6};
    // Set while the object still stands off the mesh, so the destination has to survive the agent
    // being put back.
    agent->SetDestination(destination);
    TestHarness::Step(2, Time::FixedDeltaTime());
    EXPECT_TRUE(agent->IsOnNavMesh());
    // Back at the floor's edge at x = 15, with half a unit of slack, rather than 12 beyond it.
    EXPECT_LT(agentObject->GetTransform().Position().x, 15.5f);
    for (int i = 0; i < 1000 && !agent->IsStopped(); ++i) {
        TestHarness::Step(1, Time::FixedDeltaTime());
    }
    const glm::vec3 end = agentObject->GetTransform().Position();
    EXPECT_LE(glm::distance(glm::vec2(end.x, end.z), glm::vec2(destination.x, destination.z)), 0.5f + 0.05f);
}

// Loads the level three times under one scene name: the first bakes and keeps the mesh, the second
// reads it, and the third has a moved wall and must bake again though a file with that name
// exists.
TEST_F(AgentComponentTest, BakedMeshIsKeptBesideTheSceneAndRebakedWhenTheLevelChanges) {
    TestHarness::LoadSceneJson(LevelJson(), "Level");
    const std::filesystem::path kept = _dataDir / "navmesh" / "Level.navmesh";
    ASSERT_TRUE(std::filesystem::exists(kept));
    auto* surface = SceneManager::GetSceneByName("Level")->Find("Floor")->GetComponent<NavMeshSurface>();
    EXPECT_FALSE(surface->LoadedFromCache());

    // Only the world is reset; the data folder stays, as it would between two runs of the game.
    // The old surface is gone with its scene, so it is looked up again after each load.
    TestHarness::ResetWorld();
    TestHarness::LoadSceneJson(LevelJson(), "Level");
    surface = SceneManager::GetSceneByName("Level")->Find("Floor")->GetComponent<NavMeshSurface>();
    EXPECT_TRUE(surface->LoadedFromCache());

    TestHarness::ResetWorld();
    EXPECT_EQ(NavigationScene::Mesh(), nullptr); // the surface took its mesh with it
    TestHarness::LoadSceneJson(LevelJson(3.0f), "Level");
    surface = SceneManager::GetSceneByName("Level")->Find("Floor")->GetComponent<NavMeshSurface>();
    EXPECT_FALSE(surface->LoadedFromCache());
    EXPECT_NE(NavigationScene::Mesh(), nullptr);
}

TEST_F(AgentComponentTest, CachePathKeepsSceneNamesInsideTheDataFolder) {
    const std::filesystem::path path = NavigationScene::CachePath("../../etc/passwd");
    EXPECT_EQ(path.parent_path(), _dataDir / "navmesh");
    // Dots and slashes each become an underscore: the six characters of "../../" give six of them,
    // and the slash after "etc" one more. Without separators the name can't leave the folder.
    EXPECT_EQ(path.filename(), "______etc_passwd.navmesh");
    Application::SetPersistentDataPath("");
    EXPECT_EQ(NavigationScene::CachePath("Level"), "");
}

// The floor is on layer 2, while mask 1 has only the bit of layer 0 set, so the surface finds
// nothing to bake.
TEST_F(AgentComponentTest, SurfaceWithoutCollidersOnItsLayersReportsIt) {
    TestHarness::LoadSceneJson(R"({"objects": [{"name": "Floor", "layer": 2,
        "components": [{"type": "BoxCollider", "_size": [10, 1, 10]}, {"type": "NavMeshSurface", "_layerMask": 1}]}]})",
                               "Empty");
    // Takes the logged error out for checking. There must be exactly one, and no mesh.
    const auto errors = TestLog::TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no static colliders"), std::string::npos) << errors[0];
    EXPECT_EQ(NavigationScene::Mesh(), nullptr);
}

} // namespace
