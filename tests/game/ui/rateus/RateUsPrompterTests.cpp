// The automatic rate-us prompt after a win, with the shipped popup and a real win screen on one
// canvas: what a won level counts, when the prompt comes, and what takes it back.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Screen.h"
#include "engine/tween/Registration.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Registration.h"
#include "game/core/Hub.h"
#include "game/profile/PlayerProfile.h"
#include "game/screens/Registration.h"
#include "game/screens/WinScreen.h"
#include "game/ui/Registration.h"
#include "game/ui/rateus/RateUsPrompter.h"
#include "game/ui/rateus/RateUsScreen.h"
#include "game/ui/rateus/Registration.h"
#include "game/ui/settings/Registration.h"
#include "tests/support/GameHarness.h"
#include "tests/support/HubRecorder.h"
#include "tests/support/TempPath.h"
#include "tests/support/TestLog.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Data::Hub;
using Data::RateUs::RateUsData;
using Data::RateUs::RateUsRequest;
using Profile::PlayerProfile;

// The clock stands still at this second for the whole test. Cancel times are written as Now minus
// an age in seconds, so the outcome does not depend on when the tests run.
constexpr std::int64_t Now = 1'800'000'000;
constexpr std::int64_t Day = 86400;

// The win panel starts inactive and transparent, and its fader activates it on the way to B in
// 0.25 s. The two buttons are anchored at different heights, so a tap on the centre of one cannot
// reach the other. The prompter's delay of 2 s is the figure all waits below are built on.
constexpr const char* Layout = R"({"objects": [
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Prompter", "components": [{"type": "RateUsPrompter", "_rateUs": "Canvas/RateUs", "_delayAfterWinScreen": 2}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"},
    {"type": "WinScreen", "_root": "Canvas/Win", "_fadeTweener": "Canvas/Win", "_levelCompleteText": "Canvas/Win/Headline",
     "_continueBtn": "Canvas/Win/Continue", "_backToLobbyBtn": "Canvas/Win/Lobby"}],
   "children": [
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
    {"template": "templates/ui/RateUsPopup.json", "name": "RateUs"}]}
]})";

class RateUsPrompterTest : public testing::Test {
protected:
    RateUsPrompterTest() : _data(Testing::ProcessTempPath("rate_us_prompter_tests")) {}

    // The order matters. Types are registered and the asset root is set before the layout loads,
    // since it names components and a template file; the data path is set before the profile's
    // Init, so that the profile works in this test's own directory.
    void SetUp() override {
        TestHarness::ResetGame();
        Engine::UI::RegisterTypes();
        Engine::Tween::RegisterTypes();
        TestHarness::InstallService(Engine::Tween::Install);
        UI::RegisterTypes();
        UI::Screens::RegisterTypes();
        UI::RegisterSettingsTypes();
        UI::RateUs::RegisterTypes();
        Engine::Platform::Screen::SetSize(1080, 1920);
        Engine::Data::AssetDatabase::SetRoot(SH_GAME_ASSETS);
        Engine::Application::SetPersistentDataPath(_data.string());
        PlayerProfile::ResetForTests();
        PlayerProfile::Init();
        Engine::Platform::SetUnixClock([] { return Now; });
        _requests.clear();
        // A second listener beside the popup, so a request is recorded whether or not the popup
        // shows it. The lambda holds this, which is why TearDown disposes of it first.
        _requestLog = Hub::ShowRateUs.Subscribe([this](const RateUsRequest& r) { _requests.push_back(r); });
        _scene = TestHarness::LoadSceneJson(Layout);
        ASSERT_NE(_scene, nullptr);
        win = _scene->Find("Canvas")->GetComponent<UI::Screens::WinScreen>();
        popup = _scene->Find("Canvas/RateUs")->GetComponent<UI::RateUs::RateUsScreen>();
        prompter = _scene->Find("Prompter")->GetComponent<UI::RateUs::RateUsPrompter>();
        ASSERT_TRUE(win != nullptr && popup != nullptr && prompter != nullptr);
    }
    // The request log goes before the world so nothing is recorded while the scene is taken down.
    // The data directory is removed last, after the profile has been reset.
    void TearDown() override {
        _requestLog.Dispose();
        TestHarness::ResetWorld();
        PlayerProfile::ResetForTests();
        Engine::Platform::SetUnixClock(nullptr);
        std::filesystem::remove_all(_data);
    }

    // A level won, and the win screen open (it opens two seconds after the win).
    void WinAndShowWinScreen() {
        // The extra 0.05 s puts the check just past the opening at 2 s and uses up little of the
        // prompter's delay. The assertion ends only this helper, not the test that called it.
        Hub::LevelComplete.Publish();
        TestHarness::StepSeconds(2.05f);
        ASSERT_TRUE(win->IsActive());
    }
    // Presses and releases at the button's middle in screen pixels through the event system, so
    // the button has to be on screen and hit there. Calling its handler directly would skip that.
    void Tap(const std::string& path) const {
        const glm::vec2 centre =
            _scene->Find(path)->GetComponent<Engine::UI::RectTransform>()->ScreenRect().Center();
        Engine::UI::EventSystem::Current()->Press(0, centre);
        Engine::UI::EventSystem::Current()->Release(0, centre);
    }
    // Five sessions are the least that make a player who has never answered due; with four, the
    // case table below expects no prompt.
    static void Due() { PlayerProfile::SetTotalSessionsPlayed(5); }

    std::filesystem::path _data;
    Engine::Scene* _scene = nullptr;
    UI::Screens::WinScreen* win = nullptr;
    UI::RateUs::RateUsScreen* popup = nullptr;
    UI::RateUs::RateUsPrompter* prompter = nullptr;
    std::vector<RateUsRequest> _requests;
    Engine::Subscription _requestLog;
};

TEST_F(RateUsPrompterTest, EachWonLevelCountsOnceAndTheCountIsSaved) {
    RateUsData stored;
    // The cancel flag is set only to see it survive: counting a win must rewrite the level count
    // and leave the rest of the record alone. Three levels plus two wins give the expected five.
    stored.RateUsFirstCancel = true;
    stored.RateUsLevels = 3;
    PlayerProfile::SetRateUsData(stored);
    Hub::LevelComplete.Publish();
    Hub::LevelFailed.Publish(); // a loss counts nothing
    Hub::LevelComplete.Publish();
    EXPECT_EQ(PlayerProfile::RateUsData().RateUsLevels, 5);
    EXPECT_TRUE(PlayerProfile::RateUsData().RateUsFirstCancel);

    // Saving, dropping the profile from memory and initialising it again makes the last check read
    // what was stored, not what was still in memory.
    PlayerProfile::SaveData();
    PlayerProfile::ResetForTests();
    PlayerProfile::Init();
    EXPECT_EQ(PlayerProfile::RateUsData().RateUsLevels, 5);
}

// Not due: the win screen stays with its Continue button and nothing goes to the lobby. Due: the
// request comes once the delay after the win screen has passed, the win screen closes, the popup
// shows, and its answer takes the game to the lobby.
TEST_F(RateUsPrompterTest, ThePromptComesAfterTheDelayOnlyWhenThePlayerIsDue) {
    RateUsData rated;
    rated.RateUsDeniedCompletely = true;
    RateUsData cancelledAnHourAgo;
    cancelledAnHourAgo.RateUsFirstCancel = true;
    cancelledAnHourAgo.LastCancelTime = Now - 3600;
    RateUsData cancelledADayAgo = cancelledAnHourAgo;
    cancelledADayAgo.LastCancelTime = Now - Day; // this win is the one level it waits for
    struct Case {
        const char* Name;
        RateUsData Data;
        int Sessions;
        bool Due;
    };
    const Case cases[] = {
        {"4 sessions, never asked", {}, 4, false},
        {"5 sessions, never asked", {}, 5, true},
        {"rated", rated, 50, false},
        {"cancelled an hour ago", cancelledAnHourAgo, 50, false},
        {"cancelled a day ago", cancelledADayAgo, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The record must be in place before the win is published, because the win itself adds a
        // level to it. That is how a record with no levels and a day-old cancel becomes due here.
        PlayerProfile::SetRateUsData(c.Data);
        PlayerProfile::SetTotalSessionsPlayed(c.Sessions);
        _requests.clear();
        // A new recorder for each case starts the counts at zero, so the single lobby transition
        // expected below belongs to this case.
        TestHarness::HubRecorder hub;
        WinAndShowWinScreen();
        // The screen opens 2 s after the win and the delay ends 2 s later, at 4 s. This wait stops
        // at about 3.95 s, just before; the next one goes to about 4.15 s, just after.
        TestHarness::StepSeconds(1.9f);
        EXPECT_TRUE(_requests.empty()) << "asked before the leaderboard had its time";
        TestHarness::StepSeconds(0.2f);
        // The wait is over in both outcomes. Even when the prompt is due and the win screen has
        // closed, no lobby transition has been asked for yet: that is left to the popup's answer.
        EXPECT_FALSE(prompter->IsWaiting());
        EXPECT_EQ(hub.Count("RequestLobbyTransition"), 0);
        if (!c.Due) {
            EXPECT_TRUE(_requests.empty());
            EXPECT_TRUE(win->IsActive());
            EXPECT_FALSE(popup->IsVisible());
            // Without a prompt the player still leaves by the win screen's own button, and that
            // gives the one transition.
            win->OnContinueClick();
            EXPECT_EQ(hub.Count("RequestLobbyTransition"), 1);
            continue;
        }
        ASSERT_EQ(_requests.size(), 1u);
        EXPECT_TRUE(_requests[0].ShouldTransitionToLobby);
        EXPECT_FALSE(_requests[0].IsCalledFromSettings);
        EXPECT_FALSE(win->IsActive());
        ASSERT_TRUE(popup->IsShown());
        TestHarness::StepSeconds(1.7f); // the buttons pop in
        Tap("Canvas/RateUs/Popup/Window/NoThanks");
        // The transition is published during the tap, before the popup has faded out. The half
        // second that follows is for the fade alone.
        EXPECT_EQ(hub.Count("RequestLobbyTransition"), 1);
        TestHarness::StepSeconds(0.5f);
        EXPECT_FALSE(popup->IsVisible());
    }
}

// Leaving first wins: the wait ends with the lobby transition, so the game moves once and no
// prompt follows it into the lobby.
TEST_F(RateUsPrompterTest, LeavingTheWinScreenBeforeTheDelayEndsCancelsThePrompt) {
    for (const char* button : {"Canvas/Win/Continue", "Canvas/Win/Lobby"}) {
        SCOPED_TRACE(button);
        Due();
        TestHarness::HubRecorder hub;
        WinAndShowWinScreen();
        // Halfway through the 2 s delay, so the prompter is still waiting when the button is
        // tapped.
        TestHarness::StepSeconds(1.0f);
        Tap(button);
        EXPECT_FALSE(prompter->IsWaiting());
        // Well past the second that was left of the delay; a wait that had not been cancelled
        // would have asked by now.
        TestHarness::StepSeconds(3.0f);
        EXPECT_TRUE(_requests.empty());
        EXPECT_FALSE(popup->IsVisible());
        EXPECT_EQ(hub.Count("RequestLobbyTransition"), 1);
    }
}

TEST_F(RateUsPrompterTest, ABadPrompterIsRefusedAtLoadNamingTheField) {
    struct Case {
        const char* Fields;
        const char* Expected;
    };
    // The first case leaves the popup reference out. The second gives a valid one, so only the
    // negative delay can be the cause of the refusal.
    const Case cases[] = {
        {"", "_rateUs is not set"},
        {R"(, "_rateUs": "Canvas/RateUs", "_delayAfterWinScreen": -1)",
         "_delayAfterWinScreen must be 0 or more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected);
        // Loaded directly into a scene of its own, because the test needs the returned error text.
        // The text must name the file and the object as well as the field, so a mistake in a large
        // scene can be found.
        Engine::Scene* bad = Engine::SceneManager::CreateScene("Bad");
        const std::string text = std::string(R"({"objects": [
          {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
           "children": [{"template": "templates/ui/RateUsPopup.json", "name": "RateUs"}]},
          {"name": "Prompter", "components": [{"type": "RateUsPrompter")") +
                                 c.Fields + "}]}]}";
        const Engine::Result<void> loaded = Engine::Data::LoadSceneText(text, "Bad.json", *bad);
        ASSERT_FALSE(loaded);
        EXPECT_NE(loaded.Error().find("Bad.json: object 'Prompter'"), std::string::npos) << loaded.Error();
        EXPECT_NE(loaded.Error().find(c.Expected), std::string::npos) << loaded.Error();
    }
}

} // namespace
