/*
 * Checks how the camera rig picks enemies to look at and turns the main camera towards them. The
 * tests load a small game with one level of three control points, then read the target group that
 * CameraController fills and the camera transform that it turns. Living enemies of the current
 * point are the targets; a death, a change of point or the end of the level takes them out. The
 * first two tests call OnSystemFixedUpdate directly with 0.02 seconds, so that a single turning
 * step lies between two readings. Start must run before the fixture's pointers are used.
 */
#include "engine/camerarig/Registration.h"
#include "engine/camerarig/TargetGroup.h"
#include "engine/core/Transform.h"
#include "game/core/Hub.h"
#include "game/data/ElementType.h"
#include "game/player/camera/CameraController.h"
#include "game/player/camera/Registration.h"
#include "tests/game/levels/LevelSceneFixture.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace {

using Data::Hub;
using LevelsTest::LevelScene;
using Player::CameraController;

class CameraControllerTest : public LevelsTest::LevelSceneFixture {
protected:
    void SetUp() override {
        LevelSceneFixture::SetUp();
        Engine::CameraRig::RegisterTypes();
        Player::RegisterCameraTypes();
    }

    // The main scene of the game with the camera rig: the camera stands at eye height on the eyes.
    void WriteMain(const std::string& rig = R"("_lerpSpeed": 0.5)") const {
        // The rig text is spliced in after a trailing comma as the last fields of
        // CameraController, so it must hold at least one field and no comma at its end. The
        // default speed makes a step cover half the remaining angle, the 0.5 that the aiming test
        // counts on.
        Root.Write("scenes/main.json", R"({"objects": [
            {"name": "Level Flow", "components": [
              {"type": "LevelSpawner", "_levelList": "levels/list.json"},
              {"type": "LevelProgressHandler", "_levelList": "levels/list.json"},
              {"type": "DynamicObjectsHandler"}]},
            {"name": "Pools", "components": [{"type": "GenericPooler"}]},
            {"name": "Player", "components": [
              {"type": "PathFollower", "_orientationSmoothing": 0.05},
              {"type": "PlayerController", "_movementSpeed": 15, "_eyes": "Eyes", "_splineController": "Player"}]},
            {"name": "Eyes", "children": [
              {"name": "Main Camera", "position": [0, 1.6, 0], "components": [{"type": "Camera", "_fieldOfView": 60}]}]},
            {"name": "Target Group", "components": [{"type": "TargetGroup"}]},
            {"name": "Camera Rig", "components": [{"type": "CameraController", "_targetGroup": "Target Group",
              "_player": "Player", "_camera": "Eyes/Main Camera", )" +
                                           rig + "}]}]}");
    }
    // The start point holds one enemy 10 ahead and slightly left, and one right under the camera.
    void Start() {
        WriteMain();
        // The three points lie at 0, -30 and -60 and hold two, one and no enemies; the target test
        // moves on to the second.
        WriteLevels({{"one", LevelScene({{0, {-10, 0}}, {-30, {-8}}, {-60, {}}})}});
        main = StartGame();
        ASSERT_NE(main, nullptr);
        TestHarness::Step();
        controller = main->Find("Camera Rig")->GetComponent<CameraController>();
        group = main->Find("Target Group")->GetComponent<Engine::CameraRig::TargetGroup>();
        camera = &main->Find("Eyes/Main Camera")->GetTransform();
        ASSERT_NE(Current(), nullptr);
    }
    static Engine::GameObject& Spine(Enemies::Enemy* enemy) { return enemy->Body()->MiddleSpine()->Owner(); }
    // Zero faces -Z and positive angles turn towards -X: forward (-1, 0, 0) gives atan2(1, 0), a
    // quarter turn. The result jumps at half a turn, so differences need std::remainder.
    static float Yaw(const glm::vec3& forward) { return std::atan2(-forward.x, -forward.z); }
    static float Pitch(const glm::vec3& forward) { return std::asin(forward.y); }

    Engine::Scene* main = nullptr;
    CameraController* controller = nullptr;
    Engine::CameraRig::TargetGroup* group = nullptr;
    Engine::Transform* camera = nullptr;
};

TEST_F(CameraControllerTest, TargetsAreTheCurrentPointsLivingEnemiesWeightedByCloseness) {
    Start();
    std::vector<Enemies::Enemy*> start = EnemiesOf(*Current());
    ASSERT_EQ(start.size(), 2u);
    EXPECT_EQ(controller->TargetCount(), 2);
    TestHarness::Step(3);
    controller->OnSystemFixedUpdate(0.02f); // the weights of where the enemies stand now
    const glm::vec3 player = Manager()->Player()->Position();
    for (Enemies::Enemy* enemy : start) {
        // The expected weight is 500 over the distance, 50 at 10 units and 100 at 5, with a
        // tolerance of a thousandth of it.
        const float d = glm::distance(player, Spine(enemy).GetTransform().Position());
        EXPECT_NEAR(group->WeightOf(Spine(enemy)), 500.f / d, 1e-3f * 500.f / d);
    }
    EXPECT_GT(group->WeightOf(Spine(start[1])), group->WeightOf(Spine(start[0]))); // the nearer

    // A death drops that enemy; the next point brings its own.
    start[0]->TakeDamage(start[0]->CurrentHealth(), Data::ElementType::Other);
    EXPECT_EQ(controller->TargetCount(), 1);
    EXPECT_EQ(group->WeightOf(Spine(start[0])), 0.f);
    Manager()->SetCurrentControlPoint(1);
    const std::vector<Enemies::Enemy*> next = EnemiesOf(*Current());
    ASSERT_EQ(next.size(), 1u);
    // The other enemy of the first point was still alive, so a count of 1 rather than 2 shows that
    // it was dropped when the point changed.
    EXPECT_EQ(controller->TargetCount(), 1);
    EXPECT_EQ(group->Count(), 1);
    EXPECT_GT(group->WeightOf(Spine(next[0])), 0.f);

    // Won or lost: nothing left to follow.
    Hub::LevelFailed.Publish();
    EXPECT_EQ(controller->TargetCount(), 0);
    EXPECT_TRUE(group->IsEmpty());
}

TEST_F(CameraControllerTest, AimingTurnsOnlyAboutTheVerticalAndRestTurnsBack) {
    Start();
    TestHarness::Step(2);
    // Pitched down by design and turned away: the far enemy is out of view, the near one below it.
    camera->SetLocalEulerAngles(glm::vec3(-10.f, 100.f, 0.f));
    const float pitch = Pitch(camera->Forward());
    controller->ToggleAiming(true);

    const float yaw = Yaw(camera->Forward());
    controller->OnSystemFixedUpdate(0.02f);
    const glm::vec3 centre = group->Center();
    const glm::vec3 to = centre - camera->Position();
    // Half the shortest way round: from a yaw of 100 degrees to a target at 20 gives 60. Without
    // the remainder, going from 170 to -170 would end at 0 instead of 180.
    const float expected =
        yaw + 0.5f * std::remainder(std::atan2(-to.x, -to.z) - yaw, 2.f * glm::pi<float>());
    EXPECT_NEAR(Pitch(camera->Forward()), pitch, 1e-4f);
    EXPECT_NEAR(std::remainder(Yaw(camera->Forward()) - expected, 2.f * glm::pi<float>()), 0.f, 2e-3f);

    // The nearest enemy right under the camera: no heading to turn to, the camera stays.
    controller->SetAimToNearest(true);
    const glm::vec3 below = camera->Position() - glm::vec3(0.f, 1.2f, 0.f);
    EnemiesOf(*Current())[1]->Body()->MiddleSpine()->SetPosition(below);
    const glm::quat before = camera->Rotation();
    controller->OnSystemFixedUpdate(0.02f);
    // Compared exactly, since a skipped turn leaves the rotation untouched while a tiny computed
    // one would not.
    EXPECT_EQ(camera->Rotation(), before);
    EXPECT_FALSE(std::isnan(camera->Forward().x));

    // Aiming off: half the way back to rest each step.
    controller->ToggleAiming(false);
    // Rest is the identity local rotation (glm takes w first), measured against the parent rather
    // than the world.
    const float away =
        Player::PlayerController::Angle(camera->LocalRotation(), glm::quat(1.f, 0.f, 0.f, 0.f));
    controller->OnSystemFixedUpdate(0.02f);
    EXPECT_NEAR(Player::PlayerController::Angle(camera->LocalRotation(), glm::quat(1.f, 0.f, 0.f, 0.f)),
                away / 2.f, 0.05f);

    // Without targets the camera is left alone.
    Hub::LevelFailed.Publish();
    // After a single step back the camera is still about halfway from rest, so easing that went on
    // without targets would show up here.
    const glm::quat left = camera->LocalRotation();
    TestHarness::Step(10);
    EXPECT_EQ(camera->LocalRotation(), left);
}

TEST_F(CameraControllerTest, BadSetUpFailsTheLoadNamingObjectAndField) {
    struct Case {
        std::string Fields;
        const char* Expected;
    };
    // The first three cases leave out one reference each; the last sets them all and puts the
    // speed above its upper limit of 1.
    const Case cases[] = {
        {R"("_player": "Player", "_camera": "Eyes")", "_targetGroup is not set"},
        {R"("_targetGroup": "Target Group", "_camera": "Eyes")", "_player is not set"},
        {R"("_targetGroup": "Target Group", "_player": "Player")", "_camera is not set"},
        {R"("_targetGroup": "Target Group", "_player": "Player", "_camera": "Eyes", "_lerpSpeed": 1.5)",
         "_lerpSpeed must be between 0 and 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected);
        Engine::Scene* bad = Engine::SceneManager::CreateScene("Bad");
        const std::string text = R"({"objects": [
            {"name": "Player", "components": [{"type": "PathFollower"},
              {"type": "PlayerController", "_eyes": "Eyes", "_splineController": "Player"}]},
            {"name": "Eyes"}, {"name": "Target Group", "components": [{"type": "TargetGroup"}]},
            {"name": "Rig", "components": [{"type": "CameraController", )" +
                                 c.Fields + "}]}]}";
        const Engine::Result<void> loaded = Engine::Data::LoadSceneText(text, "Bad.json", *bad);
        ASSERT_FALSE(loaded);
        EXPECT_NE(loaded.Error().find("Bad.json: object 'Rig'"), std::string::npos) << loaded.Error();
        EXPECT_NE(loaded.Error().find(c.Expected), std::string::npos) << loaded.Error();
        // The next pass creates a scene of the same name, so this one has to go first.
        Engine::SceneManager::UnloadScene("Bad");
    }
}

} // namespace
