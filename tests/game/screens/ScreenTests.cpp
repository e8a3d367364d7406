// The four screens on a real canvas: which are open after each hub event, their headlines, their
// buttons pressed through the event system, and the presses that must act only once.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Registration.h"
#include "engine/ui/Text.h"
#include "game/core/Hub.h"
#include "game/profile/PlayerProfile.h"
#include "game/screens/FailScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/LobbyScreen.h"
#include "game/screens/Registration.h"
#include "game/screens/WinScreen.h"
#include "game/ui/Registration.h"
#include "tests/support/GameHarness.h"
#include "tests/support/HubRecorder.h"
#include "tests/support/TempAssetRoot.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Data::Hub;
using Profile::PlayerProfile;

// The screens as the game lays them out, without the art.
constexpr const char* Layout = R"({"objects": [
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"},
    {"type": "LobbyScreen", "_root": "Canvas/Lobby", "_playBtn": "Canvas/Lobby/Play",
     "_softCurrencyPanel": "Canvas/Lobby/Coins", "_overlayClickBlocker": "Canvas/Lobby/Blocker"},
    {"type": "GameScreen", "_root": "Canvas/Game", "_fadeTweener": "Canvas/Game", "_softCurrencyPanel": "Canvas/Game/Coins"},
    {"type": "WinScreen", "_root": "Canvas/Win", "_fadeTweener": "Canvas/Win", "_levelCompleteText": "Canvas/Win/Headline",
     "_continueBtn": "Canvas/Win/Continue", "_backToLobbyBtn": "Canvas/Win/Lobby"},
    {"type": "FailScreen", "_root": "Canvas/Fail", "_fadeTweener": "Canvas/Fail", "_levelFailedText": "Canvas/Fail/Headline",
     "_restartBtn": "Canvas/Fail/Restart"}],
   "children": [
    {"name": "Lobby", "components": [{"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]}],
     "children": [
      {"name": "Coins", "components": [{"type": "RectTransform"}, {"type": "Text"},
        {"type": "SoftCurrencyPanel", "_valueText": "Canvas/Lobby/Coins", "_updateByDefault": false}]},
      {"name": "Play", "components": [{"type": "RectTransform", "_anchorMin": [0.5, 0.2], "_anchorMax": [0.5, 0.2],
        "_sizeDelta": [500, 160]}, {"type": "Image"}, {"type": "Button"}]},
      {"name": "Blocker", "active": false, "components": [
        {"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]}, {"type": "Image"}]}]},
    {"name": "Game", "active": false, "components": [
      {"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]},
      {"type": "CanvasGroup", "_alpha": 0},
      {"type": "ABCanvasFader", "_cgGO": "Canvas/Game", "_enableGOOnB": true, "_disableGOOnA": true,
       "_tweenType": "Lerp", "_durationSpeedToA": 0.25, "_durationSpeedToB": 0.25}],
     "children": [
      {"name": "Coins", "components": [{"type": "RectTransform"}, {"type": "Text"},
        {"type": "SoftCurrencyPanel", "_valueText": "Canvas/Game/Coins", "_updateByDefault": false}]}]},
    {"name": "Win", "active": false, "components": [
      {"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]},
      {"type": "CanvasGroup", "_alpha": 0},
      {"type": "ABCanvasFader", "_cgGO": "Canvas/Win", "_enableGOOnB": true, "_disableGOOnA": true,
       "_tweenType": "Lerp", "_durationSpeedToA": 0.25, "_durationSpeedToB": 0.25}],
     "children": [
      {"name": "Headline", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "Continue", "components": [{"type": "RectTransform", "_anchorMin": [0.5, 0.2], "_anchorMax": [0.5, 0.2],
        "_sizeDelta": [500, 160]}, {"type": "Image"}, {"type": "Button"}]},
      {"name": "Lobby", "components": [{"type": "RectTransform", "_anchorMin": [0.5, 0.08], "_anchorMax": [0.5, 0.08],
        "_sizeDelta": [400, 120]}, {"type": "Image"}, {"type": "Button"}]}]},
    {"name": "Fail", "active": false, "components": [
      {"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]},
      {"type": "CanvasGroup", "_alpha": 0},
      {"type": "ABCanvasFader", "_cgGO": "Canvas/Fail", "_enableGOOnB": true, "_disableGOOnA": true,
       "_tweenType": "Lerp", "_durationSpeedToA": 0.25, "_durationSpeedToB": 0.25}],
     "children": [
      {"name": "Headline", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "Restart", "components": [{"type": "RectTransform", "_anchorMin": [0.5, 0.2], "_anchorMax": [0.5, 0.2],
        "_sizeDelta": [500, 160]}, {"type": "Image"}, {"type": "Button"}]}]}]}
]})";

// Runs the four screens against a scene loaded afresh from Layout for each test, with one canvas
// carrying all four screen components. Tests publish hub events, tap buttons or call the handlers
// directly, step time where a fade or a delay matters, and then read the result back from the
// screens' own state, the active roots, the texts and the recorded hub events. Each test begins
// with the lobby open and its tap guard run out, but with no level announced, so a test that wants
// to play calls Announce first.
class Screens : public testing::Test {
protected:
    Screens() : _root("screens_tests") {}
    void SetUp() override {
        TestHarness::ResetGame();
        // Layout names its components by type, so the types are registered before the scene is
        // loaded.
        Engine::UI::RegisterTypes();
        UI::RegisterTypes();
        UI::Screens::RegisterTypes();
        Engine::Platform::Screen::SetSize(1080, 1920);
        Engine::Data::AssetDatabase::SetRoot(_root.Path().string());
        // Profile data goes below the temporary directory, which is set before the profile is
        // reset and the scene loaded. The balance test counts on the lobby showing 0 from that
        // load.
        Engine::Application::SetPersistentDataPath((_root.Path() / "data").string());
        PlayerProfile::ResetForTests();
        _scene = TestHarness::LoadSceneJson(Layout);
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // with the screen pointers still null.
        ASSERT_NE(_scene, nullptr);
        TestHarness::StepSeconds(0.5f); // past the lobby's guard against a tap meant for another screen
        Engine::GameObject* canvas = _scene->Find("Canvas");
        lobby = canvas->GetComponent<UI::Screens::LobbyScreen>();
        game = canvas->GetComponent<UI::Screens::GameScreen>();
        win = canvas->GetComponent<UI::Screens::WinScreen>();
        fail = canvas->GetComponent<UI::Screens::FailScreen>();
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the temporary directory
        // still exists while the world is taken down.
        TestHarness::ResetWorld();
        PlayerProfile::ResetForTests();
    }

    // The path must name an object of Layout. The check is an EXPECT because an ASSERT can only
    // return from a function without a result.
    Engine::GameObject& Object(const char* path) const {
        Engine::GameObject* o = _scene->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    std::string Text(const char* path) const {
        return Object(path).GetComponent<Engine::UI::Text>()->GetText();
    }
    // Counts the parents too: a child that is switched on under a hidden root is not shown. The
    // blocker's checks ask ActiveSelf instead, since they also look at it after the lobby has
    // closed.
    bool Shown(const char* path) const { return Object(path).ActiveInHierarchy(); }
    // A finger's tap at the middle of the element, through the event system.
    void Tap(const char* path) const {
        // Press and release land on the same point with no time stepped between them, so two taps
        // in a row reach the screens before any fade or delay can advance.
        const Engine::UI::UiRect r = Object(path).GetComponent<Engine::UI::RectTransform>()->ScreenRect();
        const glm::vec2 at = r.Min() + r.Size() * 0.5f;
        Engine::UI::EventSystem::Current()->Press(3, at);
        Engine::UI::EventSystem::Current()->Release(3, at);
    }
    // Plays a whole level load, the request and then its completion. Publishing only the request
    // leaves the lobby without a level to start. The index counts from zero: Announce(2) gives the
    // headline "Level 3".
    static void Announce(int visualIndex) {
        Hub::GenerateLevel.Publish(nullptr);
        Hub::LevelGenerationCompleted.Publish({visualIndex, visualIndex, nullptr});
    }
    // Which screens count as open, and which roots show: lobby, game, win, fail.
    std::string Open() const {
        // One string for all four lets a single comparison show the whole state: "0100" is the
        // game screen alone, and "0000" is a valid state while the win screen waits.
        std::string out;
        for (const bool open : {lobby->IsActive(), game->IsActive(), win->IsActive(), fail->IsActive()}) {
            out += open ? '1' : '0';
        }
        return out;
    }
    // Checked apart from Open() because a closed screen's root can stay active until its fade has
    // ended.
    std::string Roots() const {
        std::string out;
        for (const char* path : {"Canvas/Lobby", "Canvas/Game", "Canvas/Win", "Canvas/Fail"}) {
            out += Shown(path) ? '1' : '0';
        }
        return out;
    }

    // The components belong to the scene; the fixture only borrows them, and they are gone once
    // TearDown has reset the world.
    UI::Screens::LobbyScreen* lobby = nullptr;
    UI::Screens::GameScreen* game = nullptr;
    UI::Screens::WinScreen* win = nullptr;
    UI::Screens::FailScreen* fail = nullptr;

private:
    Testing::TempAssetRoot _root;
    Engine::Scene* _scene = nullptr;
};

// The steps build on each other: each starts from the state the one before it left, so moving or
// removing one changes what the later ones must expect.
TEST_F(Screens, HubEventsOpenAndCloseTheScreensThroughAWinAndALoss) {
    struct Step {
        const char* What;
        std::function<void()> Act;
        float Seconds; // stepped after the act: fades and the win screen's delay
        const char* Open;
        const char* Roots;
    };
    TestHarness::HubRecorder hub;
    // The times add up across steps: after the win 1.0 s falls short of the 2 s delay, and the
    // further 1.5 s makes 2.5 s, enough for the delay and the 0.25 s fade. The half second after
    // the next level loads lets the reopened lobby's tap guard run out before Play is tapped
    // again. Continue and Restart get no time at all, so the lobby must be open and the old panel
    // hidden at once.
    const std::vector<Step> steps = {
        {"start", [] {}, 0.0f, "1000", "1000"},
        {"level loaded", [] { Announce(2); }, 0.0f, "1000", "1000"},
        {"Play", [this] { Tap("Canvas/Lobby/Play"); }, 0.5f, "0100", "0100"},
        {"won: the game screen fades, the win screen waits", [] { Hub::LevelComplete.Publish(); }, 1.0f,
         "0000", "0000"},
        {"the win screen opens after its 2 s", [] {}, 1.5f, "0010", "0010"},
        {"Continue", [this] { Tap("Canvas/Win/Continue"); }, 0.0f, "1000", "1000"},
        {"next level loaded", [] { Announce(3); }, 0.5f, "1000", "1000"},
        {"Play", [this] { Tap("Canvas/Lobby/Play"); }, 0.5f, "0100", "0100"},
        {"lost: the fail screen fades in at once", [] { Hub::LevelFailed.Publish(); }, 0.5f, "0001", "0001"},
        {"Restart", [this] { Tap("Canvas/Fail/Restart"); }, 0.0f, "1000", "1000"},
        {"the lab opens over the lobby", [] { Hub::ToggleLab.Publish(true); }, 0.0f, "0000", "0000"},
        {"and closes", [] { Hub::ToggleLab.Publish(false); }, 0.0f, "1000", "1000"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.What);
        s.Act();
        TestHarness::StepSeconds(s.Seconds);
        EXPECT_EQ(Open(), s.Open);
        EXPECT_EQ(Roots(), s.Roots);
    }
    // Play was tapped twice and one of the two levels was won; Continue and Restart each asked for
    // the lobby once. Opening and closing the lab must add nothing to these counts.
    EXPECT_EQ(hub.Count("LevelStarted"), 2);
    EXPECT_EQ(hub.Count("WinSceenShown"), 1);
    EXPECT_EQ(hub.Count("RequestLobbyTransition"), 2);
}

// The headline number is the announced index plus one. The fail headline is already right after
// the announcement, before that screen has ever opened.
TEST_F(Screens, HeadlinesShowTheOneBasedNumberOfTheLevelBeingPlayed) {
    Announce(2);
    EXPECT_EQ(Text("Canvas/Fail/Headline"), "Level 3");
    lobby->OnPlayBtnClicked();
    Hub::LevelComplete.Publish();
    // If the headline were taken from the profile when the screen opens, it would read "Level 4
    // completed!".
    PlayerProfile::SetVisualLevelIndex(3); // the profile has moved on; the headline names the level won
    // Just past the 2 s delay: the screen counts as active although its 0.25 s fade is still
    // running.
    TestHarness::StepSeconds(2.1f);
    ASSERT_TRUE(win->IsActive());
    EXPECT_EQ(Text("Canvas/Win/Headline"), "Level 3 completed!");
}

TEST_F(Screens, PlayStartsOnlyALoadedLevelOnceWithTheBlockerUp) {
    TestHarness::HubRecorder hub;
    Announce(0);
    // A new request withdraws the level announced just before, so having had a loaded level once
    // is not enough for Play to act.
    Hub::GenerateLevel.Publish(nullptr); // the next level is loading
    lobby->OnPlayBtnClicked();
    EXPECT_EQ(hub.Count("LevelStarted"), 0);
    // A refused press must leave the blocker down; raised, it would cover the whole lobby, Play
    // included.
    EXPECT_FALSE(Object("Canvas/Lobby/Blocker").ActiveSelf());
    EXPECT_TRUE(lobby->IsActive());

    Hub::LevelGenerationCompleted.Publish({0, 0, nullptr});
    Tap("Canvas/Lobby/Play");
    // Calling the handler directly goes round the event system, so the handler itself has to
    // refuse, not just the blocker or the hidden button.
    lobby->OnPlayBtnClicked(); // a second press: the lobby has closed
    EXPECT_EQ(hub.Count("LevelStarted"), 1);
    EXPECT_TRUE(Object("Canvas/Lobby/Blocker").ActiveSelf());
    // Opening the lobby again has to lower the blocker, or the next tap on Play would land on it.
    Hub::RequestLobbyTransition.Publish();
    EXPECT_FALSE(Object("Canvas/Lobby/Blocker").ActiveSelf());
}

// A double tap acts once: the second tap finds its screen closed, and the lobby that opened under
// the finger (Play lies where Continue and Restart do) does not take it either, even with the next
// level already loaded.
TEST_F(Screens, ScreenButtonsActOnceAndNotAtAllWhileTheirScreenIsClosed) {
    TestHarness::HubRecorder hub;
    // Each return to the lobby has a level ready at once. Without this, a second tap that fell
    // through to Play would start nothing, and the LevelStarted count would not give it away.
    Engine::Subscription instantLoad = Hub::RequestLobbyTransition.Subscribe([] { Announce(0); });
    Announce(0);
    // The lobby is open here and the other screens are closed, so none of their handlers may ask
    // for a transition.
    win->OnContinueClick();
    win->BackToLobbyBtn();
    fail->ReloadLevel();
    EXPECT_EQ(hub.Count("RequestLobbyTransition"), 0);

    struct Case {
        const char* Button;
        bool Won;
    };
    for (const Case& c : {Case{"Canvas/Win/Continue", true}, Case{"Canvas/Win/Lobby", true},
                          Case{"Canvas/Fail/Restart", false}}) {
        SCOPED_TRACE(c.Button);
        // Counts are taken per case. The transition that ends one case also announces the level
        // for the next, so each case finds a lobby ready to play.
        hub.Clear();
        lobby->OnPlayBtnClicked();
        (c.Won ? Hub::LevelComplete : Hub::LevelFailed).Publish();
        // For a win, 2.05 s is the 2 s delay plus 0.05 s of the 0.25 s fade; the fail screen has
        // no delay, so 0.05 s is enough.
        TestHarness::StepSeconds(c.Won ? 2.05f : 0.05f); // pressed while the panel still fades in
        Tap(c.Button);
        Tap(c.Button);
        EXPECT_EQ(hub.Count("RequestLobbyTransition"), 1);
        // The one start is the direct press on Play at the top of the case; a second would mean
        // that a tap went through to the lobby.
        EXPECT_EQ(hub.Count("LevelStarted"), 1);
        EXPECT_EQ(Open(), "1000");
        // Lets the reopened lobby's tap guard run out before the next case presses Play.
        TestHarness::StepSeconds(0.5f);
    }
}

// The lobby is asked for 1 s into the 2 s delay, and 2 s more bring the total to 3 s, well past
// the moment the win screen would have opened. The count of its shown event also rules out that it
// opened and closed again in between.
TEST_F(Screens, ALobbyTransitionCancelsTheWinScreensPendingOpening) {
    TestHarness::HubRecorder hub;
    Announce(0);
    lobby->OnPlayBtnClicked();
    Hub::LevelComplete.Publish();
    TestHarness::StepSeconds(1.0f);
    Hub::RequestLobbyTransition.Publish(); // left before the win screen showed
    TestHarness::StepSeconds(2.0f);
    EXPECT_EQ(Open(), "1000");
    EXPECT_EQ(hub.Count("WinSceenShown"), 0);
}

TEST_F(Screens, ARateUsRequestClosesTheWinScreenAndAnOpenFailScreenOnly) {
    Announce(0);
    lobby->OnPlayBtnClicked();
    Hub::LevelComplete.Publish();
    TestHarness::StepSeconds(2.1f);
    ASSERT_TRUE(win->IsActive());
    Hub::ShowRateUs.Publish({});
    // No time is stepped after the request, so the panel must be hidden at once and not fade out.
    EXPECT_FALSE(win->IsActive());
    EXPECT_FALSE(Shown("Canvas/Win"));

    // Both events go out with no time stepped between them, so the request arrives before the fail
    // panel has had time to fade in.
    Hub::LevelFailed.Publish();
    Hub::ShowRateUs.Publish({});
    EXPECT_FALSE(fail->IsActive());
    EXPECT_FALSE(Shown("Canvas/Fail"));
}

// The coin panels in Layout have _updateByDefault off, so a changed balance reaches a counter only
// when its screen opens.
TEST_F(Screens, OpeningScreensShowTheBalanceTheLobbyOnlyWhenItReallyOpens) {
    PlayerProfile::SetSoftCurrency(12);
    lobby->Toggle(true); // already open: the counter is left as it was
    EXPECT_EQ(Text("Canvas/Lobby/Coins"), "0");
    Announce(0);
    // No time is stepped before the counter is read, so the balance has to be written as the
    // screen opens and not when its fade ends.
    lobby->OnPlayBtnClicked();
    EXPECT_EQ(Text("Canvas/Game/Coins"), "12");
    PlayerProfile::SetSoftCurrency(30);
    // This time the lobby was closed, so its counter goes from 0 straight to 30 and never shows
    // the 12 in between.
    Hub::RequestLobbyTransition.Publish();
    EXPECT_EQ(Text("Canvas/Lobby/Coins"), "30");
}

} // namespace
