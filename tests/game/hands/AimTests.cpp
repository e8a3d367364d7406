// The aim box and the aim hand controller, driven by a real hand panel and the fixed pass.
#include "engine/core/GameObject.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Registration.h"
#include "game/hands/Aim.h"
#include "game/hands/AimHand.h"
#include "game/hands/AimHandController.h"
#include "game/hands/HandInput.h"
#include "game/hands/Registration.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using Hands::Aim;
using Hands::AimHandController;

// Counts the calls it gets.
class RecordingHand : public Hands::AimHand {
public:
    const std::string& Id() const override { return _id; }
    void StartAiming(Aim&) override { ++Starts; }
    void EndAiming(Aim&) override { ++Ends; }
    void TakeAim(Aim&, float deltaTime) override {
        ++Takes;
        LastDelta = deltaTime;
    }
    int Starts = 0, Ends = 0, Takes = 0;
    float LastDelta = 0.0f;

private:
    std::string _id = "test";
};

// Compares each axis within 0.0001. A failure is reported at these lines and not at the caller, so
// the text in what has to tell the calls of one test apart.
void Near(const glm::vec3& a, const glm::vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// The left half of a 1080 x 1920 screen is the hand's panel (540 wide). The aim box sits 5 ahead of
// the origin, half-size (1, 0.5, 0); the hand rests at (0.2, 0.1, 2), so its reset puts the aim
// point at (0.2, 0.1) in the box.
constexpr const char* Scene = R"({"objects": [
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "_referenceResolution": [1080, 1920]}, {"type": "RectTransform"}],
   "children": [{"name": "Left", "components": [{"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [0.5, 1],
     "_sizeDelta": [0, 0]}, {"type": "Image"}, {"type": "HandInput", "_rectTransform": "Canvas/Left"}]}]},
  {"name": "Aim", "position": [0, 0, -5], "components": [{"type": "Aim", "_target": "Aim/Target", "_radius": [1, 0.5, 0]}],
   "children": [{"name": "Target"}]},
  {"name": "Hands", "position": [0.2, 0.1, 2], "children": [{"name": "Hand", "position": [3, 3, 3],
     "components": [{"type": "RecordingHand"}]}]},
  {"name": "Controller", "components": [{"type": "AimHandController", "_hand": "Hands/Hand",
     "_handInput": "Canvas/Left", "_aim": "Aim"}]}]})";

class AimTest : public testing::Test {
protected:
    void SetUp() override {
        TestHarness::ResetGame();
        Engine::UI::RegisterTypes();
        Hands::RegisterTypes();
        Engine::Data::Registry::RegisterComponent<RecordingHand>("RecordingHand");
        Engine::Platform::Screen::SetSize(1080, 1920);
        Engine::Scene* scene = TestHarness::LoadSceneJson(Scene);
        // A fatal failure here makes the test framework skip the test body, so the pointers set
        // below are not used while still null.
        ASSERT_NE(scene, nullptr);
        system = scene->Find("EventSystem")->GetComponent<Engine::UI::EventSystem>();
        aim = scene->Find("Aim")->GetComponent<Aim>();
        hand = scene->Find("Hands/Hand")->GetComponent<RecordingHand>();
        controller = scene->Find("Controller")->GetComponent<AimHandController>();
        TestHarness::Step(1, 0.02f);
    }
    void TearDown() override { TestHarness::ResetWorld(); }
    void Steps(int n) { TestHarness::Step(n, 0.02f); }

    Engine::UI::EventSystem* system = nullptr;
    Aim* aim = nullptr;
    RecordingHand* hand = nullptr;
    AimHandController* controller = nullptr;
};

TEST_F(AimTest, ResetPutsTheHandAtRestAndTheAimPointInTheBoxBeforeIt) {
    EXPECT_FALSE(controller->ControlEnabled());
    // The scene puts the hand at (3, 3, 3) under its parent, so a zero here proves that the reset
    // moved it.
    Near(hand->GetTransform().LocalPosition(), glm::vec3(0.0f), "hand at rest");
    // At rest the hand stands at (0.2, 0.1, 2) in the world, which is (0.2, 0.1, 7) from the box's
    // centre. The depth is then cut to the half-size of 0.
    Near(aim->TargetLocalPosition(), {0.2f, 0.1f, 0.0f}, "the hand's position, clamped into the box");
    Near(aim->TargetDirection(), {0, -1, 0}, "direction forgotten");
}

TEST_F(AimTest, BoxClampAndDirectionRule) {
    aim->SetWorldPosition({5.0f, -3.0f, 2.0f});
    Near(aim->TargetLocalPosition(), {1.0f, -0.5f, 0.0f}, "clamped on every axis");
    aim->SetWorldPosition({0.0f, 0.0f, -5.0f});
    // The box's centre becomes the saved point. Each translation below starts from it and not from
    // the previous case's result.
    aim->SaveLocalPos();
    struct Case {
        glm::vec3 Translation;
        glm::vec3 Direction;
    };
    // The box is 2 wide: a move counts only beyond 0.14 from the last counted position.
    const Case cases[] = {
        {{0.1f, 0, 0}, {0, -1, 0}},        // 5% of the width: unchanged
        {{0.15f, 0, 0}, {1, 0, 0}},        // 7.5%: counted, and becomes the last position
        {{0.15f, 0.1f, 0}, {1, 0, 0}},     // 0.1 from the last counted position
        {{0.15f, 0.4f, 0}, {0, 1, 0}},     // counted from (0.15, 0)
        {{-7, -7, 0}, {-1.15f, -0.9f, 0}}, // clamped to the far corner
    };
    // The cases share one aim and must run in this order, because the last counted position
    // carries over. The final one goes from (0.15, 0.4) to the corner (-1, -0.5), a move of
    // (-1.15, -0.9), so the direction comes from the clamped point and not from the -7 that was
    // asked for.
    for (const Case& c : cases) {
        aim->TranslateFromSavedPos(c.Translation);
        const glm::vec3 local = aim->TargetLocalPosition();
        EXPECT_LE(std::abs(local.x), 1.0f);
        EXPECT_LE(std::abs(local.y), 0.5f);
        Near(aim->TargetDirection(), glm::normalize(c.Direction), "direction");
    }
    Near(aim->TargetLocalPosition(), {-1.0f, -0.5f, 0.0f}, "far corner");
    aim->SetTargetDirection(glm::vec3(0.0f));
    EXPECT_FALSE(std::isnan(aim->TargetDirection().x)) << "a zero vector keeps the last direction";
    Near(aim->TargetDirection(), glm::normalize(glm::vec3(-1.15f, -0.9f, 0)), "kept");
}

TEST_F(AimTest, QuickTapNeverAims) {
    controller->ToggleControl(true);
    system->Press(0, {270, 900});
    // The finger does not move, so time alone could turn the press into a hold, and 0.1 s is not
    // enough.
    Steps(5); // 0.1 s
    system->Release(0, {270, 900});
    Steps(10);
    EXPECT_EQ(hand->Starts, 0);
    EXPECT_EQ(hand->Takes, 0);
    EXPECT_EQ(hand->Ends, 0);
}

TEST_F(AimTest, HeldDragAimsFromWhereTheFingerWentDown) {
    controller->ToggleControl(true);
    system->Press(0, {270, 900});
    system->Move(0, {297, 900}); // 0.05 panel widths right: 0.45 with the sensitivity of 9
    Steps(2);                    // the panel reads the finger in the frame, after that frame's fixed step
    EXPECT_EQ(hand->Starts, 1);
    // Both fixed steps take aim, because the move made the finger held at once. The first still
    // sees no drag, the second sees the 0.05 widths.
    EXPECT_EQ(hand->Takes, 2);
    EXPECT_FLOAT_EQ(hand->LastDelta, 0.02f);
    Near(aim->TargetLocalPosition(), {0.65f, 0.1f, 0.0f}, "saved point plus the drag");
    // The hand sways by the aim point's place in the box and points at it.
    Near(hand->GetTransform().LocalPosition(), {0.65f * 0.2f, 0.2f * 0.2f, 0.0f}, "sway");
    // The expected direction is measured from where the hand stands after its sway, so a turn made
    // before the sway would miss.
    Near(hand->GetTransform().Forward(),
         glm::normalize(aim->TargetPosition() - hand->GetTransform().Position()), "points at the aim point");

    Steps(3); // held still: the aim point stays
    EXPECT_EQ(hand->Takes, 5);
    // The drag is measured from the press and added to the saved point, so holding still does not
    // add another 0.45 on each step.
    Near(aim->TargetLocalPosition(), {0.65f, 0.1f, 0.0f}, "held still");
    system->Release(0, {297, 900});
    Steps(2);
    EXPECT_EQ(hand->Ends, 1);
    EXPECT_EQ(hand->Takes, 5);

    // Pressing again resumes from that point, not from the centre.
    system->Press(0, {500, 900});
    system->Move(0, {473, 900});
    // From 500 to 473 is 27 pixels left, or -0.45, which takes 0.65 back to 0.2. Starting from the
    // centre would give -0.45.
    Steps(2);
    EXPECT_EQ(hand->Starts, 2);
    Near(aim->TargetLocalPosition(), {0.2f, 0.1f, 0.0f}, "resumed");
    // The sway uses the point's share of the half-size. Here 0.2 / 1 across and 0.1 / 0.5 up are
    // both 0.2, and each is multiplied by a limit of 0.2, giving 0.04.
    Near(hand->GetTransform().LocalPosition(), {0.2f * 0.2f, 0.2f * 0.2f, 0.0f}, "sway");
    // Dragged far: the aim point stops at the box, and the negative limits sway the hand.
    system->Move(0, {0, 0});
    Steps(2);
    // The drag is -500 / 540 widths across and is held at -1 down. Times 9, both go far past the
    // box, so the clamp decides.
    Near(aim->TargetLocalPosition(), {-1.0f, -0.5f, 0.0f}, "at the box's corner");
    // At the corner both shares are -1, so the sway equals the limits themselves: 0.15 to the
    // left, less than the 0.2 used to the right, and 0.2 down.
    Near(hand->GetTransform().LocalPosition(), {-0.15f, -0.2f, 0.0f}, "negative sway limits");
}

TEST_F(AimTest, ControlOnAndOffPairs) {
    controller->ToggleControl(false);
    EXPECT_EQ(hand->Ends, 0) << "already off: nothing";
    controller->ToggleControl(true);
    controller->ToggleControl(true);
    system->Press(0, {270, 900});
    system->Move(0, {280, 900});
    // The 10 pixel move makes the finger held, so a single step is enough for one aim. A second
    // registration would show as two.
    Steps(1);
    EXPECT_EQ(hand->Takes, 1) << "on twice registers once";

    controller->ToggleControl(false);
    EXPECT_EQ(hand->Ends, 1) << "off while aiming ends the aim";
    EXPECT_FALSE(controller->TakesAim());
    Steps(3);
    EXPECT_EQ(hand->Takes, 1);
    controller->ToggleControl(true);
    // The panel went on tracking the finger while control was off, so no new press is needed.
    Steps(1);
    EXPECT_EQ(hand->Starts, 2) << "the finger still held starts a new aim";

    // Deactivated with control on: out of the fixed pass until active again.
    controller->Owner().SetActive(false);
    Steps(3);
    EXPECT_EQ(hand->Takes, 2);
    controller->Owner().SetActive(true);
    Steps(1);
    EXPECT_EQ(hand->Takes, 3);
    system->Release(0, {280, 900});
    Steps(1);
    EXPECT_EQ(hand->Ends, 2);
    controller->ToggleControl(false);
    // The release has already ended the aim, so this is a second EndAiming with no start in
    // between. A hand's EndAiming has to cope with that.
    EXPECT_EQ(hand->Ends, 3) << "off while not aiming still ends the aim";
}

TEST_F(AimTest, AuthoredDivisorsAreRefusedAtLoad) {
    struct Case {
        std::string Objects;
        const char* Expected;
    };
    // The text stops inside the components array of Bad. A case that uses it adds one more
    // component and then closes the array, Bad, the children and the canvas.
    const std::string canvas =
        R"({"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
        "children": [{"name": "Bad", "components": [{"type": "RectTransform", "_sizeDelta": [0, 100]},)";
    // Both panel cases have a _sizeDelta of 0 across, so the one with the negative click duration
    // breaks two rules. Its own message must still be in the error.
    const Case cases[] = {
        {R"({"name": "Bad", "components": [{"type": "Aim", "_target": "Bad/T", "_radius": [0, 1, 0]}],
            "children": [{"name": "T"}]})",
         "_radius: x and y must be above 0"},
        {R"({"name": "Bad", "components": [{"type": "Aim", "_target": "Other", "_radius": [1, 1, 0]}]},
            {"name": "Other"})",
         "_target must be a child of the Aim object"},
        {canvas + R"({"type": "HandInput", "_rectTransform": "Canvas/Bad"}]}]})",
         "the panel's width must be above 0"},
        {canvas + R"({"type": "HandInput", "_rectTransform": "Canvas/Bad", "_maxClickDuration": -1}]}]})",
         "_maxClickDuration must be 0 or more"},
        {R"({"name": "Bad", "components": [{"type": "AimHandController"}]})", "_hand is not set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected);
        Engine::Scene* bad = Engine::SceneManager::CreateScene("Bad");
        const Engine::Result<void> loaded =
            Engine::Data::LoadSceneText(R"({"objects": [)" + c.Objects + "]}", "Bad.json", *bad);
        ASSERT_FALSE(loaded);
        EXPECT_NE(loaded.Error().find("Bad.json: object '"), std::string::npos) << loaded.Error();
        EXPECT_NE(loaded.Error().find(c.Expected), std::string::npos) << loaded.Error();
    }
}

} // namespace
