// Hand panels on a real canvas, fed through the real event system.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/data/Registry.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Registration.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Registration.h"
#include "game/hands/FullScreenInput.h"
#include "game/hands/HandInput.h"
#include "game/hands/InputPanel.h"
#include "game/hands/Registration.h"
#include "game/hands/TapHand.h"
#include "game/hands/TapHandController.h"
#include "tests/support/GameHarness.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Hands::HandInput;

// Keeps the rays it is given.
class RecordingTapHand : public Hands::TapHand {
public:
    const std::string& Id() const override { return _id; }
    // The ray is copied, so it can be compared after the call is over. The number of rays is the
    // number of taps.
    void Tap(const Engine::Render::Ray& ray) override { Rays.push_back(ray); }
    std::vector<Engine::Render::Ray> Rays;

private:
    std::string _id = "tap";
};

// A 1080 x 1920 screen: the left panel is x < 540, the right one x >= 540; panels are 540 wide.
class HandInputTest : public testing::Test {
protected:
    void SetUp() override {
        TestHarness::ResetGame();
        Engine::UI::RegisterTypes();
        Engine::Render::RegisterTypes();
        Hands::RegisterTypes();
        // The scene text names this type, so it must be registered before the scene is loaded.
        Engine::Data::Registry::RegisterComponent<RecordingTapHand>("RecordingTapHand");
        Engine::Platform::Screen::SetSize(1080, 1920);
        // Panel covers the lowest tenth of the screen, 192 pixels, and lies over both halves as
        // the last child. A press at y 100 therefore goes to it, while the presses at y 500 and
        // 900 reach Left or Right.
        Engine::Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [
          {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
          {"name": "Canvas", "components": [{"type": "Canvas", "_referenceResolution": [1080, 1920]},
                                            {"type": "RectTransform"}],
           "children": [
            {"name": "Left", "components": [{"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [0.5, 1],
               "_sizeDelta": [0, 0]}, {"type": "Image"}, {"type": "HandInput", "_rectTransform": "Canvas/Left"}]},
            {"name": "Right", "components": [{"type": "RectTransform", "_anchorMin": [0.5, 0], "_anchorMax": [1, 1],
               "_sizeDelta": [0, 0]}, {"type": "Image"}, {"type": "HandInput", "_rectTransform": "Canvas/Right"}]},
            {"name": "Panel", "components": [{"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 0.1],
               "_sizeDelta": [0, 0]}, {"type": "Image"}, {"type": "InputPanel"}]}]},
          {"name": "Input", "components": [{"type": "FullScreenInput", "_inputs": ["Canvas/Left", "Canvas/Right"]}]},
          {"name": "Main Camera", "position": [0, 2, 5], "components": [{"type": "Camera"}]},
          {"name": "Tapper", "components": [{"type": "RecordingTapHand"},
            {"type": "TapHandController", "_hand": "Tapper", "_input": "Input"}]}]})");
        ASSERT_NE(scene, nullptr);
        system = scene->Find("EventSystem")->GetComponent<Engine::UI::EventSystem>();
        left = scene->Find("Canvas/Left")->GetComponent<HandInput>();
        right = scene->Find("Canvas/Right")->GetComponent<HandInput>();
        panel = scene->Find("Canvas/Panel")->GetComponent<Hands::InputPanel>();
        full = scene->Find("Input")->GetComponent<Hands::FullScreenInput>();
        tapHand = scene->Find("Tapper")->GetComponent<RecordingTapHand>();
        tapper = scene->Find("Tapper")->GetComponent<Hands::TapHandController>();
        // The handlers write into the fixture's own lists, so the subscriptions are kept in the
        // group and end in TearDown, before the fixture goes away.
        Keep(left->Click.Subscribe([this](const glm::vec2& p) { leftClicks.push_back(p); }));
        Keep(left->PointerDown.Subscribe([this](const glm::vec2& p) { leftDowns.push_back(p); }));
        Keep(full->Click.Subscribe([this](const glm::vec2& p) { fullClicks.push_back(p); }));
        Keep(full->PointerDown.Subscribe([this](const glm::vec2& p) { fullDowns.push_back(p); }));
        TestHarness::Step();
    }
    void TearDown() override {
        // The subscriptions must go before the world is reset. Some handlers refer to variables of
        // a test body that has already returned, so none of them may run while the panels are
        // taken down.
        subscriptions.Dispose();
        TestHarness::ResetWorld();
    }
    void Keep(Engine::Subscription&& s) { subscriptions.Own(std::move(s)); }

    Engine::UI::EventSystem* system = nullptr;
    HandInput* left = nullptr;
    HandInput* right = nullptr;
    Hands::InputPanel* panel = nullptr;
    Hands::FullScreenInput* full = nullptr;
    RecordingTapHand* tapHand = nullptr;
    Hands::TapHandController* tapper = nullptr;
    std::vector<glm::vec2> leftClicks, leftDowns, fullClicks, fullDowns;
    Engine::DisposableGroup subscriptions;
};

TEST_F(HandInputTest, QuickStillTapClicksAndNeverHolds) {
    system->Press(0, {200, 900});
    // Checked after each step and not just at the end, so a hold that shows up for a moment would
    // be seen too.
    for (int i = 0; i < 8; ++i) { // 0.08 s
        TestHarness::Step(1, 0.01f);
        EXPECT_FALSE(left->HasPointer());
    }
    system->Release(0, {200, 900});
    TestHarness::Step();
    EXPECT_FALSE(left->HasPointer());
    ASSERT_EQ(leftClicks.size(), 1u);
    EXPECT_EQ(leftClicks[0], glm::vec2(200, 900));
    EXPECT_EQ(leftDowns.size(), 1u);
    // The finger was released where it went down, so there is no drag to report.
    EXPECT_EQ(left->NormDrag(), glm::vec2(0.0f));
    // Both merged streams saw it; the right panel saw nothing.
    EXPECT_EQ(fullClicks.size(), 1u);
    EXPECT_EQ(fullDowns.size(), 1u);
    EXPECT_FALSE(right->IsTracking());
}

TEST_F(HandInputTest, HeldAfterTheClickTimeOrAtOnceWhenMovedAndNoClickLate) {
    system->Press(0, {200, 900});
    TestHarness::Step(1, 0.1f);
    EXPECT_FALSE(left->HasPointer());
    // The press is 0.1 s old at the first check and 0.2 s at the second, so the click time ends
    // somewhere between the two. No move is sent, so time alone makes the pointer held.
    TestHarness::Step(1, 0.1f);
    EXPECT_TRUE(left->HasPointer()) << "still, but down longer than a click";
    system->Release(0, {200, 900});
    EXPECT_TRUE(leftClicks.empty()) << "a long press is not a click";
    // The release takes effect in the call itself, with no step needed.
    EXPECT_FALSE(left->HasPointer());

    system->Press(-1, {700, 900}); // the mouse, on the right panel
    // Half a pixel counts as a move, and the pointer is held before a step has run.
    system->Move(-1, {700.5f, 900});
    EXPECT_TRUE(right->HasPointer()) << "any move makes it held at once";
}

TEST_F(HandInputTest, DragIsInPanelWidthsOnBothAxesAndSaturates) {
    struct Case {
        glm::vec2 To;
        glm::vec2 Drag;
    };
    // Every case is measured from this press and not from the case before it. Moving to (0, 300)
    // gives -270 / 540 = -0.5 across and -600 / 540 = -1.11 down, which is held at -1.
    system->Press(0, {270, 900});
    // The panel is 540 wide: both axes are divided by the width.
    for (const Case& c : {Case{{405, 900}, {0.25f, 0}}, Case{{270, 1170}, {0, 0.5f}},
                          Case{{0, 300}, {-0.5f, -1}}, Case{{539, 3000}, {269.0f / 540.0f, 1}}}) {
        system->Move(0, c.To);
        // The drag is worked out in the frame and not in Move, so a step must come before it is
        // read.
        TestHarness::Step();
        EXPECT_NEAR(left->NormDrag().x, c.Drag.x, 1e-4f) << c.To.x << "," << c.To.y;
        EXPECT_NEAR(left->NormDrag().y, c.Drag.y, 1e-4f) << c.To.x << "," << c.To.y;
    }
    // Far outside the panel the drag stays clamped, and the release there still lets go.
    system->Move(0, {1000, 0});
    TestHarness::Step();
    // The finger is over the right panel now, yet it still belongs to the one where it went down.
    // The move is 730 / 540 across and -900 / 540 down, and both are beyond 1.
    EXPECT_EQ(left->NormDrag(), glm::vec2(1, -1));
    system->Release(0, {1000, 0});
    EXPECT_FALSE(left->IsTracking());
    TestHarness::Step();
    // The drag is not cleared by a release, so code that reads it has to ask HasPointer as well.
    EXPECT_EQ(left->NormDrag(), glm::vec2(1, -1)) << "the last drag is kept";
}

TEST_F(HandInputTest, SecondFingerIsPublishedButNeverTracked) {
    system->Press(0, {100, 900});
    TestHarness::Step(1, 0.05f);
    system->Press(1, {300, 500});
    // PointerDown is published for each finger on the panel, even though just the first one is
    // tracked.
    EXPECT_EQ(leftDowns.size(), 2u);
    system->Release(1, {300, 500});
    // The click time runs from the press of the tracked finger, which is 0.05 s old here, so the
    // second finger's release counts as a click.
    EXPECT_EQ(leftClicks.size(), 1u) << "within the click time of the tracked press";
    // Tracking begins with the press, earlier than HasPointer, which waits for the click time or a
    // move.
    EXPECT_TRUE(left->IsTracking()) << "the second finger's release leaves the first one tracked";

    // The second finger moving does not steer the drag; after the click time its click is refused.
    system->Press(1, {300, 500});
    system->Move(1, {500, 500});
    // The tracked press is now 0.25 s old, which is past the click time.
    TestHarness::Step(1, 0.2f);
    EXPECT_EQ(left->NormDrag(), glm::vec2(0.0f));
    system->Release(1, {300, 500});
    // Still the one click from before.
    EXPECT_EQ(leftClicks.size(), 1u);
    EXPECT_EQ(leftDowns.size(), 3u);
    // The first finger has not moved, but it has been down long enough to be held.
    EXPECT_TRUE(left->HasPointer());
}

TEST_F(HandInputTest, TrackedPointerIsLetGoWhenItCannotBeReleasedNormally) {
    // Each entry takes the pointer away without a release. The first two act on one pointer or one
    // panel, while pause and lost focus are published to the whole application.
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"cancelled touch", [this] { system->Cancel(0); }},
        {"panel disabled", [this] { left->SetEnabled(false); }},
        {"app paused", [] { Engine::Application::PauseChanged().Publish(true); }},
        {"focus lost", [] { Engine::Application::FocusChanged().Publish(false); }},
    };
    for (const auto& [name, letGo] : ways) {
        system->Press(0, {200, 900});
        system->Press(2, {200, 100}); // the bottom strip panel
        // 0.2 s is longer than a click, so the still finger is held before it is taken away.
        TestHarness::Step(1, 0.2f);
        ASSERT_TRUE(left->HasPointer()) << name;
        letGo();
        EXPECT_FALSE(left->HasPointer()) << name;
        EXPECT_FALSE(left->IsTracking()) << name;
        // This undoes the disabling of the second entry and changes nothing for the others.
        left->SetEnabled(true);
        // These releases come after the panel has already let go, and the cancelled finger is not
        // even down any more. They must not disturb the fresh press that follows.
        system->Release(0, {200, 900});
        system->Release(2, {200, 100});
        // A fresh press is tracked again.
        system->Press(0, {200, 900});
        TestHarness::Step(1, 0.2f);
        EXPECT_TRUE(left->HasPointer()) << name;
        // The finger is lifted so that the next entry starts with nothing tracked.
        system->Release(0, {200, 900});
    }
}

TEST_F(HandInputTest, InputPanelReportsOnePointer) {
    // The handlers refer to these local lists and stay subscribed until TearDown, so nothing may
    // be published between the end of this body and the disposal there.
    std::vector<glm::vec2> downs, ups;
    Keep(panel->PointerDown.Subscribe([&](const glm::vec2& p) { downs.push_back(p); }));
    Keep(panel->PointerUp.Subscribe([&](const glm::vec2& p) { ups.push_back(p); }));
    system->Press(0, {100, 50});
    system->Press(1, {900, 60});
    system->Move(0, {150, 80});
    EXPECT_TRUE(panel->HasPointer());
    EXPECT_EQ(panel->StartPos(), glm::vec2(100, 50));
    // The position follows Move directly, with no step in between, while the start position stays
    // where the finger went down.
    EXPECT_EQ(panel->CurrentPos(), glm::vec2(150, 80));
    system->Release(1, {900, 60});
    EXPECT_TRUE(panel->HasPointer()) << "the untracked finger's release is ignored";
    // The release is far above the strip, which ends at y 192. It still reaches the panel that
    // took the press, and its own position is what gets published.
    system->Release(0, {150, 800});
    EXPECT_FALSE(panel->HasPointer());
    EXPECT_EQ(panel->StartPos(), glm::vec2(0.0f));
    // Unlike HandInput, this panel does not publish the second finger's press.
    EXPECT_EQ(downs, (std::vector<glm::vec2>{{100, 50}}));
    EXPECT_EQ(ups, (std::vector<glm::vec2>{{150, 800}}));
    // Pausing lets go too.
    system->Press(0, {100, 50});
    Engine::Application::PauseChanged().Publish(true);
    EXPECT_FALSE(panel->HasPointer());
    // Letting go on a pause publishes PointerUp as a normal release does, so a listener sees an up
    // for each down.
    EXPECT_EQ(ups.size(), 2u);
}

TEST_F(HandInputTest, TapHandGetsTheCameraRayOfClicksOnlyWhileInControl) {
    // With no step between press and release, the click is published inside the release, and the
    // rays can be counted straight after.
    const auto tap = [this](glm::vec2 at) {
        system->Press(0, at);
        system->Release(0, at);
    };
    EXPECT_EQ(tapper->HandId(), "tap");
    tap({200, 900});
    EXPECT_TRUE(tapHand->Rays.empty()) << "control starts off";
    tapper->ToggleControl(true);
    tapper->ToggleControl(true);
    tap({800, 900}); // either panel
    ASSERT_EQ(tapHand->Rays.size(), 1u) << "on twice subscribes once";
    // Nothing moves the camera and no step runs, so asking for the ray after the tap gives the one
    // the controller should have passed on.
    const Engine::Render::Ray expected = Engine::Render::Camera::Main()->ScreenPointToRay({800, 900});
    EXPECT_LT(glm::distance(tapHand->Rays[0].Origin, expected.Origin), 1e-4f);
    EXPECT_LT(glm::distance(tapHand->Rays[0].Direction, expected.Direction), 1e-4f);

    tapper->ToggleControl(false);
    tap({800, 900});
    tapper->ToggleControl(true);
    // Disposing drops the click subscription but leaves control on. The tap below therefore gives
    // nothing even though the controller was switched on just before.
    tapper->DisposeInputEvents();
    tap({800, 900});
    EXPECT_EQ(tapHand->Rays.size(), 1u) << "off, or its clicks disposed: nothing";
    // Switching on while already on does nothing, so control has to go off first for the next call
    // to subscribe again.
    tapper->ToggleControl(false);
    tapper->ToggleControl(true);
    tap({800, 900});
    EXPECT_EQ(tapHand->Rays.size(), 2u) << "on again after a dispose";
}

} // namespace
