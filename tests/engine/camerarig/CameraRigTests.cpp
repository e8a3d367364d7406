/*
 * Runs camera rigs through whole frames and checks which virtual camera a brain shows and where
 * the view ends up. Each test builds a scene, from JSON or by hand, steps the harness and then
 * reads the transform of the object the brain sits on, because the brain moves that object itself.
 * Changes to priorities, targets or active state are made between steps and checked after the next
 * one. The fixture resets the world on both sides of a test, so no camera left from one can
 * compete in another.
 */
#include "engine/camerarig/CameraBrain.h"
#include "engine/camerarig/Registration.h"
#include "engine/camerarig/TargetGroup.h"
#include "engine/camerarig/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Registration.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Engine;
using namespace Engine::CameraRig;

namespace {

// The tolerance bounds the straight-line distance between the points, not each axis, so small
// errors on several axes add up. A failure prints only the first argument, the measured value.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(glm::distance(a, b), 0.f, tolerance) << a.x << ", " << a.y << ", " << a.z;
}

class CameraRigTest : public testing::Test {
protected:
    // Scenes loaded from JSON name their components by string, so the types have to be registered
    // before a level is loaded.
    void SetUp() override {
        TestHarness::ResetWorld();
        RegisterTypes();
    }
    void TearDown() override { TestHarness::ResetWorld(); }
};

// The game view follows the player; the finish camera waits, inactive, for the finish.
constexpr const char* Level = R"({"objects": [
  {"name": "Player", "position": [0, 0, 0]},
  {"name": "Enemy", "position": [0, 0, -10]},
  {"name": "Main Camera", "components": [{"type": "CameraBrain", "_blendTime": 2, "_blendEase": "Linear"}]},
  {"name": "Game Camera", "components": [{"type": "VirtualCamera", "_priority": 10, "_follow": "Player",
      "_followOffset": [0, 2, 4], "_lookAt": "Enemy", "_fieldOfView": 60}]},
  {"name": "Finish Camera", "active": false, "position": [20, 5, 0], "rotation": [0, 90, 0],
   "components": [{"type": "VirtualCamera", "_priority": 20, "_fieldOfView": 40}]}]})";

} // namespace

// One pass over the whole life of a blend: cut to the first camera, follow, blend to a higher
// priority, settle, and blend back when that camera goes away.
TEST_F(CameraRigTest, BrainShowsTheHighestPriorityCameraAndBlendsToTheFinishCamera) {
    Scene* scene = TestHarness::LoadSceneJson(Level, "Level");
    ASSERT_NE(scene, nullptr);
    auto* brain = scene->Find("Main Camera")->GetComponent<CameraBrain>();
    auto* game = scene->Find("Game Camera")->GetComponent<VirtualCamera>();
    GameObject* finishObject = scene->Find("Finish Camera");
    // Subscribed before the first step, so that taking the first camera is recorded too.
    std::vector<VirtualCamera*> changes;
    brain->ActiveCameraChanged().Subscribe([&](VirtualCamera* c) { changes.push_back(c); }).AddTo(*brain);

    TestHarness::Step(1, 0.25f);
    EXPECT_EQ(brain->ActiveCamera(), game);
    EXPECT_FALSE(brain->IsBlending()); // the first camera is cut to
    const Transform& view = brain->GetTransform();
    // Player plus follow offset: (0, 0, 0) + (0, 2, 4).
    ExpectNear(view.Position(), {0, 2, 4});
    // The camera aims from where it stands, so the direction is enemy minus camera: (0, 0, -10) -
    // (0, 2, 4) = (0, -2, -14).
    ExpectNear(view.Forward(), glm::normalize(glm::vec3(0, -2, -14)));
    EXPECT_FLOAT_EQ(brain->FieldOfView(), 60.f);

    // The game camera keeps following the player.
    scene->Find("Player")->GetTransform().SetPosition({1, 0, 0});
    TestHarness::Step(1, 0.25f);
    ExpectNear(view.Position(), {1, 2, 4});

    finishObject->SetActive(true); // hands the view to the finish camera
    auto* finish = finishObject->GetComponent<VirtualCamera>();
    // Four steps of 0.25 s are 1 s of the 2 s blend, and the ease is linear, so progress is 0.5.
    // The position is halfway from the followed place (1, 2, 4) to (20, 5, 0), and the field of
    // view is (60 + 40) / 2 = 50.
    TestHarness::Step(4, 0.25f);
    EXPECT_EQ(brain->ActiveCamera(), finish);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_FLOAT_EQ(brain->BlendProgress(), 0.5f);
    ExpectNear(view.Position(), (glm::vec3(1, 2, 4) + glm::vec3(20, 5, 0)) * 0.5f);
    EXPECT_FLOAT_EQ(brain->FieldOfView(), 50.f);
    // Another second completes the 2 s. The finish camera has no look-at target, so the view takes
    // over the rotation of its object.
    TestHarness::Step(4, 0.25f);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(view.Position(), {20, 5, 0});
    ExpectNear(view.Forward(), finishObject->GetTransform().Forward());
    EXPECT_FLOAT_EQ(brain->FieldOfView(), 40.f);

    finishObject->SetActive(false); // and back, with a blend again
    // The active camera is the one being blended to, so it is already the game camera although
    // only 0.25 s of the 2 s has passed.
    TestHarness::Step(1, 0.25f);
    EXPECT_EQ(brain->ActiveCamera(), game);
    EXPECT_TRUE(brain->IsBlending());
    // One entry for each change of camera, not one for each frame or for the end of a blend.
    EXPECT_EQ(changes, (std::vector<VirtualCamera*>{game, finish, game}));
}

TEST_F(CameraRigTest, TiesGoToTheCameraThatBecameLiveLastAndAZeroBlendCuts) {
    Scene* scene = SceneManager::CreateScene("Cams");
    GameObject* main = GameObject::Create("Main", scene);
    auto* brain = main->AddComponent<CameraBrain>();
    brain->SetBlendTime(0.f);
    auto make = [&](const char* name, const glm::vec3& at) {
        GameObject* o = GameObject::Create(name, scene);
        o->GetTransform().SetPosition(at);
        return o->AddComponent<VirtualCamera>();
    };
    // Both cameras keep the default priority, so only the order in which they became live can
    // decide: B came last.
    VirtualCamera* a = make("A", {1, 0, 0});
    VirtualCamera* b = make("B", {2, 0, 0});
    TestHarness::Step(1);
    EXPECT_EQ(brain->ActiveCamera(), b);
    // Switching A off and on makes it the newest live camera without touching its priority.
    a->SetEnabled(false);
    a->SetEnabled(true);
    TestHarness::Step(1);
    EXPECT_EQ(brain->ActiveCamera(), a);
    ExpectNear(main->GetTransform().Position(), {1, 0, 0}); // cut, no blend
    // A is still the newer of the two, so B can win only because 11 is above the default priority.
    b->SetPriority(11);
    TestHarness::Step(1);
    EXPECT_EQ(brain->ActiveCamera(), b);
    // Both go before the next step, so the brain never gets to show A in between. With no camera
    // left it keeps the last pose, which was B's.
    GameObject::DestroyImmediate(&b->Owner());
    GameObject::DestroyImmediate(&a->Owner());
    TestHarness::Step(1);
    EXPECT_EQ(brain->ActiveCamera(), nullptr);
    ExpectNear(main->GetTransform().Position(), {2, 0, 0}); // left where it was
}

TEST_F(CameraRigTest, CameraFollowsAndLooksAtTheWeightedCentreOfATargetGroup) {
    Scene* scene = SceneManager::CreateScene("Group");
    auto* group = GameObject::Create("Group", scene)->AddComponent<TargetGroup>();
    GameObject* near = GameObject::Create("Near", scene);
    GameObject* far = GameObject::Create("Far", scene);
    GameObject* gone = GameObject::Create("Gone", scene);
    near->GetTransform().SetPosition({0, 0, -5});
    far->GetTransform().SetPosition({10, 0, -5});
    group->AddTarget(*near, 3.f);
    group->AddTarget(*far, 1.f);
    // This target stands at the origin with a weight of 100, so it would drag the centre almost
    // onto itself if it still counted after being destroyed.
    group->AddTarget(*gone, 100.f);
    // A negative weight is raised to the minimum instead of being stored, so it can't push the
    // centre away from a target.
    group->UpdateWeight(*far, -4.f);
    EXPECT_FLOAT_EQ(group->WeightOf(*far), TargetGroup::MinimumWeight);
    group->UpdateWeight(*far, 1.f);
    GameObject::DestroyImmediate(gone);
    EXPECT_EQ(group->Count(), 2);
    // Weighted mean of the two that remain: x = (3 * 0 + 1 * 10) / 4 = 2.5.
    ExpectNear(group->Center(), {2.5f, 0, -5});

    auto* cam = GameObject::Create("Cam", scene)->AddComponent<VirtualCamera>();
    cam->SetTargetGroup(group);
    cam->SetFollowOffset({0, 0, 10});
    auto* brain = GameObject::Create("Main", scene)->AddComponent<CameraBrain>();
    // The group serves as both follow and look-at target: the centre (2.5, 0, -5) plus the offset
    // (0, 0, 10) gives the position, and looking back at the centre gives -Z.
    TestHarness::Step(1);
    ExpectNear(brain->GetTransform().Position(), {2.5f, 0, 5});
    ExpectNear(brain->GetTransform().Forward(), {0, 0, -1});
    ExpectNear(group->GetTransform().Position(), {2.5f, 0, -5}); // the group sits at its centre

    group->RemoveTarget(*near);
    // Only Far is left, so the centre is its position whatever its weight: (10, 0, -5) + (0, 0,
    // 10).
    TestHarness::Step(1);
    ExpectNear(brain->GetTransform().Position(), {10, 0, 5});
    group->RemoveAllTargets();
    EXPECT_TRUE(group->IsEmpty());
    // Without targets there is no weight to divide by, so the centre falls back to the group's own
    // position.
    ExpectNear(group->Center(), group->GetTransform().Position());
}

TEST_F(CameraRigTest, TheCameraOnTheBrainsObjectShowsTheBlendedFieldOfView) {
    // The level below has a render Camera, a type the fixture doesn't register.
    Engine::Render::RegisterTypes();
    Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [
      {"name": "Main Camera", "components": [{"type": "Camera", "_fieldOfView": 90},
                                             {"type": "CameraBrain", "_blendTime": 0}]},
      {"name": "Close Up", "components": [{"type": "VirtualCamera", "_priority": 5, "_fieldOfView": 35}]}]})",
                                              "FovLevel");
    ASSERT_NE(scene, nullptr);
    TestHarness::Step(1, 0.1f);
    // The brain writes its result into the Camera beside it, replacing the 90 from the level.
    EXPECT_FLOAT_EQ(scene->Find("Main Camera")->GetComponent<Engine::Render::Camera>()->FieldOfView(), 35.f);
}
