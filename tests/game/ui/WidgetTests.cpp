// The two-state tweeners, the tweener relay, the splash blocker, the event system creator, the
// world-point marker and the buttons' press feedback.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Registration.h"
#include "engine/tween/Registration.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Registration.h"
#include "game/ui/ABCanvasFader.h"
#include "game/ui/ABCurveRotatorZ.h"
#include "game/ui/ButtonFeedback.h"
#include "game/ui/EventSystemCreator.h"
#include "game/ui/Registration.h"
#include "game/ui/SplashScreenBlocker.h"
#include "game/ui/TrackTargetUI.h"
#include "game/ui/TweenWhileTweening.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace UI;

namespace {

// An eighth of a second is exact in binary floating point, so whole steps add up without rounding:
// four steps are exactly 0.5 s, and a tween can be checked on the very frame it should end.
constexpr float Dt = 0.125f;

class Widgets : public testing::Test {
protected:
    // Component types are registered before a test loads its scene, because the scene JSON names
    // them by their "type" strings. The screen size matters too: the button test presses at the
    // middle of 1080x1920.
    void SetUp() override {
        TestHarness::ResetGame();
        Engine::UI::RegisterTypes();
        Engine::Tween::RegisterTypes();
        UI::RegisterTypes();
        Engine::Platform::Screen::SetSize(1080, 1920);
    }
    void TearDown() override { TestHarness::ResetWorld(); }

    // Takes only the inside of the objects array, so a test that needs several root objects passes
    // them separated by commas.
    Engine::Scene* Load(const std::string& objects) {
        return TestHarness::LoadSceneJson(R"({"objects": [)" + objects + "]}");
    }
    // Gives null both for a missing object and for an object without the component, so one
    // ASSERT_NE on the result covers a wrong path and a failed component alike.
    template <typename T>
    T* Find(Engine::Scene* scene, const char* path) {
        Engine::GameObject* o = scene->Find(path);
        return o != nullptr ? o->GetComponent<T>() : nullptr;
    }
    // Logs every event of one tweener as "name:event" in the order published. The subscriptions
    // are handed to the tweener through Own, while the log is held by reference, so it must
    // outlive whatever the tweener still publishes.
    static void Record(Tweener& t, std::vector<std::string>& log, const char* name) {
        t.Own(t.Complete().Subscribe([&log, name] { log.push_back(std::string(name) + ":complete"); }));
        t.Own(t.OnStarted().Subscribe([&log, name] { log.push_back(std::string(name) + ":started"); }));
        // Only an ABTweener has the two end events; any other tweener logs just its start and
        // completion.
        if (auto* ab = dynamic_cast<ABTweener*>(&t)) {
            t.Own(ab->AReached().Subscribe([&log, name] { log.push_back(std::string(name) + ":A"); }));
            t.Own(ab->BReached().Subscribe([&log, name] { log.push_back(std::string(name) + ":B"); }));
        }
    }
};

float ZAngle(const Engine::GameObject& o) {
    return Engine::EulerFromQuat(o.GetTransform().Rotation()).z;
}

TEST_F(Widgets, CurveRotatorTurnsToMaxAngleAndBack) {
    // The half-second move takes four steps of Dt. No maximum angle is given, so the 35 degrees
    // expected below are the component's own default.
    Engine::Scene* scene = Load(R"({"name": "Coin", "components": [
        {"type": "ABCurveRotatorZ", "_duration": 0.5, "_target": "Coin"}]})");
    auto* rotator = Find<ABCurveRotatorZ>(scene, "Coin");
    ASSERT_NE(rotator, nullptr);
    std::vector<std::string> log;
    Record(*rotator, log, "rot");

    rotator->DoB();
    TestHarness::Step(2, Dt);
    EXPECT_NEAR(ZAngle(rotator->Owner()), 17.5f, 0.01f); // the ease-in-out curve is halfway at the middle
    TestHarness::Step(2, Dt);
    EXPECT_NEAR(ZAngle(rotator->Owner()), 35.0f, 0.01f);
    EXPECT_EQ(rotator->CurrentState(), ABState::BState);
    // The end event comes before the completion, and each is published once per move. The log is
    // cleared before the way back so that the second sequence is checked on its own.
    EXPECT_EQ(log, (std::vector<std::string>{"rot:started", "rot:B", "rot:complete"}));
    EXPECT_FALSE(rotator->IsRunning());

    log.clear();
    rotator->DoA();
    TestHarness::Step(4, Dt);
    EXPECT_NEAR(ZAngle(rotator->Owner()), 0.0f, 0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"rot:started", "rot:A", "rot:complete"}));

    // Disabling mid-move stops it there.
    rotator->DoB();
    // One step of four leaves the coin strictly between 0 and 35 degrees. Had it already arrived,
    // an unchanged angle would not show that disabling stopped it.
    TestHarness::Step(1, Dt);
    rotator->SetEnabled(false);
    const float stopped = ZAngle(rotator->Owner());
    TestHarness::Step(4, Dt);
    EXPECT_EQ(ZAngle(rotator->Owner()), stopped);
    // The jump needs neither an enabled component nor a frame step: the angle is read straight
    // after the call.
    rotator->ForceB();
    EXPECT_NEAR(ZAngle(rotator->Owner()), 35.0f, 0.01f);
}

TEST_F(Widgets, CanvasFaderRestartsFromTheOtherEndAndAppliesItsFlags) {
    // With the default tween type these values are speeds in opacity per second: 2 gives 0.25 per
    // step towards B, 4 gives 0.5 per step towards A. Only the way to B has a delay, 0.25 s or two
    // steps.
    Engine::Scene* scene = Load(R"({"name": "Panel", "components": [
        {"type": "CanvasGroup", "_alpha": 1},
        {"type": "ABCanvasFader", "_cg": "Panel", "_cgGO": "Panel", "_durationSpeedToB": 2, "_durationSpeedToA": 4,
         "_disableInteractivityOnA": true, "_enableInteractivityOnB": true, "_disableGOOnA": true,
         "_enableGOOnB": true, "_delayBeforeB": 0.25}]})");
    auto* fader = Find<ABCanvasFader>(scene, "Panel");
    auto* group = Find<Engine::UI::CanvasGroup>(scene, "Panel");
    ASSERT_NE(fader, nullptr);
    std::vector<std::string> log;
    Record(*fader, log, "fade");

    fader->ForceB();
    EXPECT_EQ(group->Alpha(), 1.0f);
    fader->DoB(); // already at B: starts again from A's opacity
    EXPECT_EQ(group->Alpha(), 0.0f);
    // Touch blocking starts with the fade itself, while the group is still fully transparent and
    // the delay has not yet run out.
    EXPECT_TRUE(group->BlocksRaycasts());
    TestHarness::Step(1, Dt); // the delay
    EXPECT_EQ(group->Alpha(), 0.0f);
    TestHarness::Step(1, Dt); // the delay runs out: the first step, 2 per second
    EXPECT_FLOAT_EQ(group->Alpha(), 0.25f);
    TestHarness::Step(2, Dt);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.75f);
    // At 0.75 only the start has been logged. The next step adds the last 0.25, and the end event
    // and completion follow in that same frame.
    EXPECT_TRUE(log.size() == 1u);
    TestHarness::Step(1, Dt);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"fade:started", "fade:B", "fade:complete"}));
    EXPECT_TRUE(group->Interactable());

    fader->DoA();
    EXPECT_FALSE(group->BlocksRaycasts()); // A doesn't block touches while fading out
    // Two steps of 0.5 bring the opacity from 1 to 0. There is no delay to wait out in this
    // direction.
    TestHarness::Step(2, Dt);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(group->Interactable());
    EXPECT_FALSE(fader->Owner().ActiveSelf()); // deactivated on reaching A
}

TEST_F(Widgets, LerpFaderArrivesAfterItsDuration) {
    // For Lerp the same field is a duration rather than a speed: 0.5 means four steps here, not
    // half the opacity per second. The fader names no group, and the one on its own object is
    // expected to fade.
    Engine::Scene* scene = Load(R"({"name": "Panel", "components": [
        {"type": "CanvasGroup"}, {"type": "ABCanvasFader", "_tweenType": "Lerp", "_durationSpeedToB": 0.5}]})");
    auto* fader = Find<ABCanvasFader>(scene, "Panel");
    auto* group = Find<Engine::UI::CanvasGroup>(scene, "Panel");
    fader->DoB();
    TestHarness::Step(2, Dt);
    EXPECT_GT(group->Alpha(), 0.0f);
    EXPECT_LT(group->Alpha(), 1.0f);
    // Five steps in all give the four-step fade one frame to spare. The exact comparison that
    // follows requires the fade to finish on the end value itself and not merely close to it.
    TestHarness::Step(3, Dt);
    EXPECT_EQ(group->Alpha(), 1.0f);
    EXPECT_EQ(fader->CurrentState(), ABState::BState);
}

// A jump sets an end's opacity and its object and touch flags at once, stops a running fade, and
// leaves the state to the fades; nothing is published.
TEST_F(Widgets, CanvasFaderJumpsToAnEndWithItsFlags) {
    // The fader sits on Holder and switches its child Panel, so it stays active itself when A
    // deactivates the panel. Ends of 0.1 and 0.9 tell the configured opacities apart from plain 0
    // and 1.
    Engine::Scene* scene = Load(R"({"name": "Holder", "components": [
        {"type": "CanvasGroup", "_alpha": 0.5},
        {"type": "ABCanvasFader", "_cg": "Holder", "_cgGO": "Holder/Panel", "_aState": 0.1, "_bState": 0.9,
         "_enableGOOnB": true, "_enableInteractivityOnB": true, "_disableGOOnA": true,
         "_disableInteractivityOnA": true}],
        "children": [{"name": "Panel", "active": false}]})");
    auto* fader = Find<ABCanvasFader>(scene, "Holder");
    auto* group = Find<Engine::UI::CanvasGroup>(scene, "Holder");
    Engine::GameObject* panel = scene->Find("Holder/Panel");
    ASSERT_NE(fader, nullptr);
    std::vector<std::string> log;
    Record(*fader, log, "fade");

    fader->DoA();
    // Drops the "started" entry of the fade to A, so that the empty log at the end speaks for the
    // two jumps alone.
    log.clear();
    fader->ForceB();
    EXPECT_FLOAT_EQ(group->Alpha(), 0.9f);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_TRUE(group->Interactable());
    EXPECT_FALSE(fader->IsRunning());
    TestHarness::Step(4, Dt);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.9f) << "the fade to A was stopped";
    // The opacity stands at B's end, yet the state is still A: ForceB moves the values only, and
    // code that asks CurrentState after a jump does not learn of it.
    EXPECT_EQ(fader->CurrentState(), ABState::AState);

    fader->ForceA();
    EXPECT_FLOAT_EQ(group->Alpha(), 0.1f);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(group->Interactable());
    EXPECT_EQ(fader->CurrentState(), ABState::AState);
    EXPECT_TRUE(log.empty());
}

// The rotator puts its target at the move's start on the first frame and holds it through the delay.
TEST_F(Widgets, CurveRotatorWaitsOutItsDelayAtTheStart) {
    Engine::Scene* scene = Load(R"({"name": "Coin", "components": [
        {"type": "ABCurveRotatorZ", "_duration": 0.5, "_delayBeforeB": 0.25, "_delayBeforeA": 0.25,
         "_tweenType": "MoveTowards"}]})");
    auto* rotator = Find<ABCurveRotatorZ>(scene, "Coin");
    ASSERT_NE(rotator, nullptr);
    rotator->ForceB();
    rotator->DoB(); // from A again, though the coin stands at B
    TestHarness::Step(1, Dt);
    EXPECT_NEAR(ZAngle(rotator->Owner()), 0.0f, 0.01f);
    TestHarness::Step(1, Dt);
    EXPECT_NEAR(ZAngle(rotator->Owner()), 0.0f, 0.01f);
    TestHarness::Step(2, Dt);
    EXPECT_GT(ZAngle(rotator->Owner()), 0.1f);
    // Eight steps make 1 s, against 0.25 s of delay plus 0.5 s of turning, so the end is reached
    // with two frames to spare. The way back below is split as two and six steps for the same
    // reason.
    TestHarness::Step(4, Dt);
    EXPECT_NEAR(ZAngle(rotator->Owner()), 35.0f, 0.01f);

    rotator->ForceA();
    rotator->DoA(); // from B again
    TestHarness::Step(2, Dt);
    EXPECT_NEAR(ZAngle(rotator->Owner()), 35.0f, 0.01f);
    TestHarness::Step(6, Dt);
    EXPECT_NEAR(ZAngle(rotator->Owner()), 0.0f, 0.01f);
    EXPECT_EQ(rotator->CurrentState(), ABState::AState);
}

TEST_F(Widgets, TweenWhileTweeningFollowsStartAndCompletion) {
    for (const bool inverted : {false, true}) {
        // Each pass builds its scene in a fresh world, so the tweeners and states of the first
        // pass cannot leak into the inverted one.
        TestHarness::ResetGame();
        // The driver turns for 0.25 s, two steps. The panel moves at 8 per second, which is 1.0
        // per step, so it crosses its whole range in a single frame and its state can be read
        // right after.
        Engine::Scene* scene = Load(std::string(R"({"name": "Driver", "components": [
            {"type": "ABCurveRotatorZ", "_duration": 0.25}]},
            {"name": "Panel", "components": [{"type": "CanvasGroup"}, {"type": "ABCanvasFader", "_durationSpeedToA": 8,
              "_durationSpeedToB": 8}]},
            {"name": "Relay", "components": [{"type": "TweenWhileTweening", "_eventsTweener": "Driver",
              "_inverted": )") + (inverted ? "true" : "false") +
                                    R"(, "_manipulatedTweeners": ["Panel"]}]})");
        auto* driver = Find<ABCurveRotatorZ>(scene, "Driver");
        auto* panel = Find<ABCanvasFader>(scene, "Panel");
        // Uninverted, the driver's start sends the panel to B and its completion sends it back to
        // A. Inversion swaps both answers.
        const ABState onStart = inverted ? ABState::AState : ABState::BState;
        const ABState onEnd = inverted ? ABState::BState : ABState::AState;
        driver->DoB();
        TestHarness::Step(1, Dt); // the panel fades in one frame
        EXPECT_EQ(panel->CurrentState(), onStart) << inverted;
        // The driver ends on the first of these two steps; the second leaves the panel a frame to
        // fade, whichever of the two is updated first.
        TestHarness::Step(2, Dt); // the driver completes, the panel goes the other way
        EXPECT_EQ(panel->CurrentState(), onEnd) << inverted;
    }
}

TEST_F(Widgets, UnsupportedTweenTypeIsAnErrorThatStillArrives) {
    // For MoveTowards the last argument is the largest allowed change, so 0.25 moves 0 to 0.25,
    // and a change of 2 stops at the target instead of passing it. For Lerp it is a fraction held
    // to 1, so 1.5 gives the end value 2.
    EXPECT_EQ(TweenValue(TweenType::MoveTowards, 0.0f, 1.0f, 0.25f), 0.25f);
    EXPECT_EQ(TweenValue(TweenType::MoveTowards, 1.0f, 0.0f, 2.0f), 0.0f);
    EXPECT_EQ(TweenValue(TweenType::Lerp, 0.0f, 2.0f, 1.5f), 2.0f);
    // An unsupported type returns the target, 2, and not some halfway value, so a fade configured
    // with it still ends. It logs one error.
    EXPECT_EQ(TweenValue(TweenType::InOutBack, 0.0f, 2.0f, 0.5f), 2.0f);
    EXPECT_EQ(TestLog::TakeErrors().size(), 1u);
}

TEST_F(Widgets, SplashBlockerSwallowsInputThenHides) {
    // The query lambda captures nothing and can therefore read only a static. The value survives a
    // repeated run in the same process, which is why it is set again on the next line.
    static bool splashDone = false;
    splashDone = false;
    SplashScreenBlocker::SetSplashFinishedQuery([] { return splashDone; });
    Engine::Scene* scene = Load(R"({"name": "Blocker", "components": [{"type": "SplashScreenBlocker"}]})");
    EXPECT_TRUE(Engine::UI::EventSystem::InputBlocked());
    // Half a second, five times the hold tested below, changes nothing while the query says no:
    // the hold is counted from the splash's end and not from the load.
    TestHarness::Step(4, Dt);
    EXPECT_TRUE(scene->Find("Blocker")->ActiveSelf());
    splashDone = true;
    TestHarness::Step(1, 0.05f); // notices the end
    TestHarness::Step(1, 0.05f);
    EXPECT_TRUE(scene->Find("Blocker")->ActiveSelf());
    EXPECT_TRUE(Engine::UI::EventSystem::InputBlocked());
    TestHarness::Step(1, 0.05f); // 0.1 s after
    EXPECT_FALSE(scene->Find("Blocker")->ActiveSelf());
    EXPECT_FALSE(Engine::UI::EventSystem::InputBlocked());
    // The query belongs to the class and not to the scene, so it would otherwise stay in force for
    // later tests.
    SplashScreenBlocker::SetSplashFinishedQuery(nullptr);
}

TEST_F(Widgets, EventSystemCreatorMakesOneOnlyWhenMissing) {
    // The creator works during the load, without a frame step, and puts the event system under its
    // own object. The second creator finds that one and adds nothing.
    Engine::Scene* scene = Load(R"({"name": "Ui", "components": [{"type": "EventSystemCreator"}]},
                                   {"name": "Ui2", "components": [{"type": "EventSystemCreator"}]})");
    Engine::GameObject* made = scene->Find("Ui/EventSystem");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->GetComponent<Engine::UI::EventSystem>(), nullptr);
    EXPECT_EQ(scene->Find("Ui2/EventSystem"), nullptr);
}

TEST_F(Widgets, TrackTargetPutsTheMarkerOverTheWorldPoint) {
    // The fixture registers no render types, and the scene below needs Camera.
    Engine::Render::RegisterTypes();
    Engine::Scene* scene = Load(R"({"name": "Camera", "components": [{"type": "Camera"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
          {"name": "Markers", "components": [{"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1],
             "_sizeDelta": [0, 0]}, {"type": "TrackTargetUI", "_markerParent": "Canvas/Markers",
             "_targetMarker": "Canvas/Markers/Marker"}],
           "children": [{"name": "Marker", "components": [{"type": "RectTransform"}]}]}]})");
    auto* tracker = Find<TrackTargetUI>(scene, "Canvas/Markers");
    ASSERT_NE(tracker, nullptr);
    auto* camera = Find<Engine::Render::Camera>(scene, "Camera");
    // The point lies off the view's middle both sideways and upwards, so a mirrored axis would
    // miss the marker's 0.05 pixel tolerance.
    const glm::vec3 world{1.0f, 0.5f, -5.0f};
    tracker->TrackPosition(world);
    auto* marker = Find<Engine::UI::RectTransform>(scene, "Canvas/Markers/Marker");
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    const Engine::UI::UiRect r = marker->ScreenRect();
    EXPECT_NEAR(r.Center().x, screen.x, 0.05f);
    EXPECT_NEAR(r.Center().y, screen.y, 0.05f);
    tracker->Toggle(false);
    EXPECT_FALSE(tracker->Owner().ActiveSelf());
}

// A held button shrinks and springs back when let go; a click pulses the haptics, which stay silent
// while vibration is off; a press that never clicks pulses nothing.
TEST_F(Widgets, ButtonFeedbackScalesWhileHeldAndPulsesOnClick) {
    TestHarness::InstallService(Engine::Tween::Install);
    // With no anchors given, the 400x200 button sits in the middle of the canvas and covers x 340
    // to 740 and y 860 to 1060. The centre point is inside it and (10, 10) is well outside.
    Engine::Scene* scene = Load(R"({"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
          {"name": "Play", "components": [{"type": "RectTransform", "_sizeDelta": [400, 200]}, {"type": "Image"},
            {"type": "Button"}, {"type": "ButtonFeedback", "_pressedScale": 0.9}]}]})");
    Engine::GameObject* play = scene->Find("Canvas/Play");
    ASSERT_NE(play, nullptr);
    auto* events = Engine::UI::EventSystem::Current();
    const glm::vec2 centre(540.0f, 960.0f);
    const auto scale = [&] { return play->GetTransform().LocalScale().x; };
    Engine::Haptics::SetDisabled(false);
    // The pulse count is shared by the whole process, so it must start from zero for the exact
    // counts below.
    Engine::Haptics::ResetCount();

    events->Press(1, centre);
    TestHarness::Step(20);
    EXPECT_NEAR(scale(), 0.9f, 1e-3f);
    // Holding alone gives no pulse; the single one counted after the release belongs to the click.
    EXPECT_EQ(Engine::Haptics::PulseCount(), 0);
    events->Release(1, centre);
    TestHarness::Step(30);
    EXPECT_NEAR(scale(), 1.0f, 1e-3f);
    EXPECT_EQ(Engine::Haptics::PulseCount(), 1);

    events->Press(1, centre);
    events->Release(1, {10.0f, 10.0f}); // slid off: no click
    EXPECT_EQ(Engine::Haptics::PulseCount(), 1);

    Engine::Haptics::SetDisabled(true); // the profile's vibration setting
    events->Press(1, centre);
    events->Release(1, centre);
    EXPECT_EQ(Engine::Haptics::PulseCount(), 1);
    // The haptics switch is global and outlives the scene, so it is put back on for the tests that
    // follow.
    Engine::Haptics::SetDisabled(false);
}

} // namespace
