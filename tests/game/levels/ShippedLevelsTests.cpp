// The shipped levels on the shipped enemies: each loads over a player, stands its enemies in view
// of every stop on walkable ground that goes on as far as a push can carry them, keeps its
// navigation mesh for the next load, and can be won.
#include "engine/animation/AnimationStage.h"
#include "engine/animation/Registration.h"
#include "engine/animation/ragdoll/RagdollController.h"
#include "engine/animation/ragdoll/RagdollStage.h"
#include "engine/animation/ragdoll/Registration.h"
#include "engine/audio/Registration.h"
#include "engine/camerarig/Registration.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationScene.h"
#include "engine/navigation/Registration.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Registration.h"
#include "engine/physics/SceneQueries.h"
#include "engine/render/Camera.h"
#include "engine/render/Registration.h"
#include "engine/spline/Registration.h"
#include "engine/ui/Registration.h"
#include "game/audio/Registration.h"
#include "game/core/Hub.h"
#include "game/data/PowerConfig.h"
#include "game/data/Registration.h"
#include "game/debug/DebugOptions.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyBodyPart.h"
#include "game/enemies/Registration.h"
#include "game/environment/Obstacle.h"
#include "game/environment/Registration.h"
#include "game/fx/Registration.h"
#include "game/levels/ControlPoint.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelManager.h"
#include "game/levels/Registration.h"
#include "game/player/PlayerController.h"
#include "game/player/Registration.h"
#include "game/pooling/Registration.h"
#include "game/utility/Registration.h"
#include "tests/support/GameHarness.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Engine;

namespace {

class ShippedLevelsTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        _previousDataPath = Application::PersistentDataPath();
        _dataPath = std::filesystem::temp_directory_path() / ("shipped_levels_" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dataPath);
        Application::SetPersistentDataPath(_dataPath.string()); // the navigation meshes are kept here
        TestHarness::ResetGame();
        Physics::RegisterTypes();
        Navigation::RegisterTypes();
        Render::RegisterTypes();
        Engine::UI::RegisterTypes();
        Animation::RegisterTypes();
        Ragdoll::RegisterTypes();
        Spline::RegisterTypes();
        Engine::CameraRig::RegisterTypes(); // the finish camera
        Engine::Audio::RegisterTypes();
        Utility::RegisterTypes();
        Pooling::RegisterTypes();
        ::Data::RegisterTypes();
        FX::RegisterTypes();
        ::Audio::RegisterTypes();
        Levels::RegisterTypes();
        Enemies::RegisterTypes();
        Envirnoment::RegisterTypes();
        Player::RegisterTypes();
        TestHarness::InstallService(Physics::PhysicsScene::Install, Physics::PhysicsSettings{});
        TestHarness::InstallService(Navigation::NavigationScene::Install);
        TestHarness::InstallService(Animation::AnimationStage::Install);
        TestHarness::InstallService(Ragdoll::RagdollStage::Install);
        Engine::Data::AssetDatabase::SetRoot(SH_GAME_ASSETS);
        Engine::Data::AssetDatabase::SetGeneratedRoot(SH_GENERATED_ASSETS_DIR);
        Engine::Data::InstallSceneSource();
        // What the main scene gives a level: pools, the player on its follower, the eyes and the camera.
        ASSERT_NE(TestHarness::LoadSceneJson(R"({"objects": [
            {"name": "Pools", "components": [{"type": "GenericPooler"}, {"type": "DynamicObjectsHandler"},
              {"type": "AutoPooler", "AudioObjectPrefab": "audio/AudioObject.json", "MoveBackToPoolEachX": 1.0}]},
            {"name": "Player", "components": [
              {"type": "PathFollower", "_orientationSmoothing": 0.15},
              {"type": "PlayerController", "_eyes": "Eyes", "_splineController": "Player"}]},
            {"name": "Eyes", "children": [
              {"name": "Main Camera", "position": [0, 1.6, 0], "components": [{"type": "Camera", "_fieldOfView": 60}]}]}]})",
                                             "Main", LoadSceneMode::Single),
                  nullptr);
        const auto level = Engine::Data::AssetDatabase::Load<::Data::Levels::LevelData>(
            std::string("levels/") + GetParam() + ".json");
        ASSERT_TRUE(level) << level.Error();
        _scene = level.Value()->SceneName();
        EXPECT_NE(level.Value()->Skybox(), nullptr);
    }
    void TearDown() override {
        TestHarness::ResetGame();
        Engine::Data::AssetDatabase::SetGeneratedRoot("");
        Engine::Data::AssetDatabase::Reset();
        Application::SetPersistentDataPath(_previousDataPath);
        std::filesystem::remove_all(_dataPath);
    }

    Levels::LevelManager* LoadLevel() {
        Scene* scene = TestHarness::LoadSceneFile(_scene);
        if (scene == nullptr) {
            return nullptr;
        }
        TestHarness::Step(); // the manager's start: the player on the path, the first point current
        return FindObjectOfType<Levels::LevelManager>();
    }
    static Navigation::NavMeshSurface* Surface() { return FindObjectOfType<Navigation::NavMeshSurface>(); }

    std::string _previousDataPath;
    std::filesystem::path _dataPath;
    std::string _scene;
};

TEST_P(ShippedLevelsTest, EveryStopSeesItsEnemiesStandingOnWalkableGround) {
    Levels::LevelManager* manager = LoadLevel();
    ASSERT_NE(manager, nullptr);
    EXPECT_GE(manager->ControlPointCount(), 3);
    EXPECT_LE(manager->ControlPointCount(), 5);
    ASSERT_NE(Surface(), nullptr);
    EXPECT_FALSE(Surface()->LoadedFromCache());
    const Navigation::NavMesh* mesh = Navigation::NavigationScene::Mesh();
    ASSERT_NE(mesh, nullptr);

    Player::PlayerController* player = manager->Player();
    Spline::PathFollower* follower = player->SplineController();
    Spline::SplinePath* path = follower->Path();
    ASSERT_NE(path, nullptr);
    for (int i = 0; i + 1 < manager->ControlPointCount(); ++i) {
        manager->SetCurrentControlPoint(i);
        Levels::ControlPoint* point = manager->CurrentControlPoint();
        SCOPED_TRACE(point->Owner().Name());
        // The player stopped at the point, facing along the path, as it is when the fight starts.
        const float at = path->RelativeOf(point->Owner()).value();
        follower->SetRelativePosition(at);
        follower->SetRotation(path->OrientationAt(at));
        point->ToggleContent(true);
        TestHarness::Step(2);
        ASSERT_TRUE(point->HasEnemies());
        for (const Weak<Enemies::Enemy>& weak : point->AllEnemies()) {
            const Enemies::Enemy* enemy = weak.Get();
            ASSERT_NE(enemy, nullptr);
            SCOPED_TRACE(enemy->Owner().Name());
            EXPECT_TRUE(point->IsInCameraFov(*enemy));
            EXPECT_FALSE(point->IsUnderPoint(*enemy));
            const glm::vec3 feet = enemy->Owner().GetTransform().Position();
            glm::vec3 onMesh(0.f);
            ASSERT_TRUE(mesh->NearestPoint(feet, glm::vec3(1.f, 2.f, 1.f), onMesh));
            EXPECT_LT(glm::distance(glm::vec2(feet.x, feet.z), glm::vec2(onMesh.x, onMesh.z)), 0.3f);
        }
        glm::vec3 stop(0.f);
        EXPECT_TRUE(mesh->NearestPoint(player->Position(), glm::vec3(1.f, 2.f, 1.f), stop))
            << "the enemies can't reach the player here";
    }

    // The next load of the level takes the kept navigation mesh.
    ASSERT_TRUE(SceneManager::UnloadScene(_scene));
    TestHarness::Step();
    ASSERT_NE(LoadLevel(), nullptr);
    ASSERT_NE(Surface(), nullptr);
    EXPECT_TRUE(Surface()->LoadedFromCache());
}

// A player breaks props with the powers from the stop: each stands in view, inside the aim's box
// (9 m ahead of the camera: 5.2 m either way, 3.1 m below to 1.9 m above it) and within the
// flame's reach (6.7 m from the hand), the shortest of the powers'.
TEST_P(ShippedLevelsTest, EveryStopsPropsStandInViewWithinThePowersReach) {
    Levels::LevelManager* manager = LoadLevel();
    ASSERT_NE(manager, nullptr);
    Spline::PathFollower* follower = manager->Player()->SplineController();
    Spline::SplinePath* path = follower->Path();
    ASSERT_NE(path, nullptr);
    const Render::Camera* camera = Render::Camera::Main();
    ASSERT_NE(camera, nullptr);
    int props = 0;
    for (int i = 0; i + 1 < manager->ControlPointCount(); ++i) {
        manager->SetCurrentControlPoint(i);
        Levels::ControlPoint* point = manager->CurrentControlPoint();
        SCOPED_TRACE(point->Owner().Name());
        const float at = path->RelativeOf(point->Owner()).value();
        follower->SetRelativePosition(at);
        follower->SetRotation(path->OrientationAt(at));
        point->ToggleContent(true);
        TestHarness::Step(2);
        const GameObject* content = point->ContentRoot();
        ASSERT_NE(content, nullptr);
        std::vector<Envirnoment::Obstacle*> obstacles;
        content->GetComponentsInChildren(obstacles);
        for (const Envirnoment::Obstacle* prop : obstacles) {
            SCOPED_TRACE(prop->Owner().Name());
            ++props;
            const auto* collider = prop->Owner().GetComponent<Physics::Collider>();
            ASSERT_NE(collider, nullptr);
            const glm::vec3 body = prop->GetTransform().TransformPoint(collider->Center());
            const glm::vec3 view = camera->WorldToViewportPoint(body);
            EXPECT_TRUE(view.z > 0.f && view.x > 0.f && view.x < 1.f && view.y > 0.f && view.y < 1.f)
                << "out of view at " << view.x << ", " << view.y;
            const glm::vec3 local = camera->GetTransform().InverseTransformPoint(body);
            const float depth = -local.z;
            ASSERT_GT(depth, 0.5f);
            const glm::vec2 onAimPlane = glm::vec2(local) * (9.f / depth);
            EXPECT_LE(std::abs(onAimPlane.x), 5.2f);
            EXPECT_GE(onAimPlane.y, -3.1f);
            EXPECT_LE(onAimPlane.y, 1.9f);
            EXPECT_LT(glm::length(local - glm::vec3(0.f, -0.17f, -0.42f)), 6.7f) << "past the flame";
        }
        point->ToggleContent(false);
    }
    EXPECT_GT(props, 0);
}

TEST_P(ShippedLevelsTest, IsWonByClearingEveryPointInTurn) {
    Levels::LevelManager* manager = LoadLevel();
    ASSERT_NE(manager, nullptr);
    int finished = 0;
    Subscription s = ::Data::Hub::PlayerFinished.Subscribe([&] { ++finished; });
    ::Data::Hub::LevelStarted.Publish();
    int passed = 0;
    const double end = Time::GameTime() + 120.0;
    while (finished == 0 && Time::GameTime() < end) {
        Levels::ControlPoint* point = manager->CurrentControlPoint();
        if (point != nullptr && point->IsActivated() && Debug::DebugOptions::Current().Kill() > 0) {
            ++passed;
        }
        TestHarness::Step(1, 1.f / 30.f);
    }
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(passed, manager->ControlPointCount() - 1);
    EXPECT_FALSE(manager->LevelFailed());
}

// How far a fight can carry an enemy from where it stands (PushReachTest measures the strongest
// push: about 26 m at worst), as far as tools/levels/make_levels.py lays each level's ground round every
// enemy.
constexpr float PushReach = 40.0f;

// Wherever a push can land an enemy there is ground, and open ground there is on the navigation
// mesh and joined to the path: an enemy that gets up there walks back on its own, without a jump
// onto the mesh.
TEST_P(ShippedLevelsTest, EveryEnemyLandsOnWalkableGroundWhereverAPushCarriesIt) {
    Levels::LevelManager* manager = LoadLevel();
    ASSERT_NE(manager, nullptr);
    const Navigation::NavMesh* mesh = Navigation::NavigationScene::Mesh();
    ASSERT_NE(mesh, nullptr);
    std::vector<glm::vec2> spawns;
    const glm::vec3 near(1.0f);
    const int path = mesh->IslandAt(manager->Player()->Position(), near); // where the enemies run to
    EXPECT_GE(path, 0);
    for (int i = 0; i + 1 < manager->ControlPointCount(); ++i) {
        manager->SetCurrentControlPoint(i);
        Levels::ControlPoint* point = manager->CurrentControlPoint();
        EXPECT_EQ(mesh->IslandAt(point->Owner().GetTransform().Position(), near), path)
            << point->Owner().Name();
        point->ToggleContent(true);
        TestHarness::Step();
        for (const Weak<Enemies::Enemy>& weak : point->AllEnemies()) {
            if (const Enemies::Enemy* enemy = weak.Get()) {
                const glm::vec3 feet = enemy->Owner().GetTransform().Position();
                spawns.emplace_back(feet.x, feet.z);
            }
        }
        // Its props stay: the mesh keeps clear of the static ones, as of the scenery.
    }
    TestHarness::Step();
    ASSERT_FALSE(spawns.empty());
    glm::vec2 low = spawns.front();
    glm::vec2 high = spawns.front();
    for (const glm::vec2 spawn : spawns) {
        low = glm::min(low, spawn - PushReach);
        high = glm::max(high, spawn + PushReach);
    }

    // What the level's surface bakes from: static colliders on layer 0.
    const Physics::LayerMask baked = Physics::MaskOf(0);
    int open = 0;
    int faults = 0;
    auto fault = [&faults](float x, float z, const char* what) {
        if (++faults <= 5) { // the first few say where
            ADD_FAILURE() << what << " at (" << x << ", " << z << ")";
        }
    };
    for (float z = low.y; z <= high.y; z += 2.0f) {
        for (float x = low.x; x <= high.x; x += 2.0f) {
            const glm::vec2 at(x, z);
            bool inReach = false;
            for (const glm::vec2 spawn : spawns) {
                inReach = inReach || glm::distance(at, spawn) <= PushReach;
            }
            if (!inReach) {
                continue;
            }
            Physics::ColliderHit ground;
            if (!Physics::Raycast(glm::vec3(x, 50.0f, z), glm::vec3(0.0f, -1.0f, 0.0f), 100.0f, ground,
                                  baked)) {
                fault(x, z, "no ground");
                continue;
            }
            // Scenery stands here, or close enough that the mesh keeps an agent's radius off it.
            Physics::Collider* beside[1] = {};
            if (ground.Point.y > 0.4f ||
                Physics::OverlapBox(glm::vec3(x, 1.2f, z), glm::vec3(1.2f, 1.0f, 1.2f),
                                    glm::quat(1.0f, 0.0f, 0.0f, 0.0f), beside, baked) > 0) {
                continue;
            }
            ++open;
            glm::vec3 onMesh(0.0f);
            const bool found = mesh->NearestPoint(ground.Point, near, onMesh);
            if (!found || glm::distance(at, glm::vec2(onMesh.x, onMesh.z)) > 0.5f) {
                fault(x, z, "open ground off the mesh");
            } else if (mesh->IslandAt(ground.Point, near) != path) {
                fault(x, z, "open ground walled off from the path");
            }
        }
    }
    EXPECT_EQ(faults, 0);
    EXPECT_GT(open, 1000) << "the check covered the ground round the enemies";
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelsTest, testing::Values("level_01", "level_02", "level_03"));

// The strongest push of the shipped powers, on an enemy's muscles over open ground, from a hand
// 15 m off (the nearest a level stands its enemies to their stop) or 3 m off (an enemy that ran up
// to the player), for as long as the enemy stays within a ray's 25 m reach: the ragdoll's speed cap
// keeps the throw short, well within the ground the levels lay.
using PushReachTest = ShippedLevelsTest;

TEST_P(PushReachTest, TheStrongestPushCarriesAnEnemyLessFarThanTheGroundReaches) {
    const auto powers = Engine::Data::AssetDatabase::ListFolder("powers", ".json");
    ASSERT_TRUE(powers) << powers.Error();
    float strongest = 0.0f;
    for (const std::string& power : powers.Value()) {
        const auto ray = Engine::Data::AssetDatabase::Load<::Data::RayPowerConfig>(power);
        if (ray) { // the other kinds don't push
            strongest = std::max(strongest, ray.Value()->PuppetPushForce());
        }
    }
    ASSERT_GT(strongest, 0.0f);

    Scene* open = TestHarness::LoadSceneJson(R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "_size": [400, 1, 400]}]},
        {"template": "templates/enemies/EnemyWater.json", "name": "Enemy"}]})",
                                             "Open ground", LoadSceneMode::Additive);
    ASSERT_NE(open, nullptr);
    const float step = Time::FixedDeltaTime();
    GameObject* enemy = open->Find("Enemy");
    ASSERT_NE(enemy, nullptr);
    auto* ragdoll = enemy->GetComponent<Engine::Ragdoll::RagdollController>();
    ASSERT_NE(ragdoll, nullptr);
    const GameObject* hips = open->Find("Enemy/Ragdoll/Hips");
    ASSERT_NE(hips, nullptr);
    auto* part = hips->GetComponent<Enemies::EnemyBodyPart>();
    ASSERT_NE(part, nullptr);
    for (const float handOff : {15.0f, 3.0f}) {
        SCOPED_TRACE(handOff);
        ragdoll->ResetPose();
        TestHarness::Step(30, step); // standing
        const glm::vec3 start = hips->GetTransform().Position();
        const glm::vec3 hand = start + glm::vec3(0.0f, 0.0f, handOff);
        for (float t = 0.0f; t < 12.0f; t += step) {
            const glm::vec3 at = hips->GetTransform().Position();
            if (glm::distance(at, hand) < 25.0f) {
                part->HitMuscle(glm::normalize(at - hand) * strongest, at);
            }
            TestHarness::Step(1, step);
        }
        const glm::vec3 end = hips->GetTransform().Position();
        const float carried = glm::distance(glm::vec2(start.x, start.z), glm::vec2(end.x, end.z));

        EXPECT_GT(carried, 25.0f - handOff - 1.0f) << "the push held on it while in reach";
        EXPECT_LT(carried, PushReach) << "past the levels' ground";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, PushReachTest, testing::Values("level_01"));

} // namespace
