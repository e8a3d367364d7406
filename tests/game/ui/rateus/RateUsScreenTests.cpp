// The shipped rate-us popup on a canvas: when an automatic request shows, how each answer moves
// the stored record, what it reports, and which store link it may open. Taps go through the event
// system; the clock and the link opener are the tests' own, so nothing really opens.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Url.h"
#include "engine/tween/Registration.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Registration.h"
#include "game/core/Hub.h"
#include "game/profile/PlayerProfile.h"
#include "game/ui/rateus/RateUsScreen.h"
#include "game/ui/rateus/Registration.h"
#include "game/ui/settings/Registration.h"
#include "game/ui/settings/SettingsPanel.h"
#include "tests/support/GameHarness.h"
#include "tests/support/HubRecorder.h"
#include "tests/support/TempPath.h"
#include "tests/support/TestLog.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Data::RateUs::RateUsData;
using Data::RateUs::RateUsRequest;
using Profile::PlayerProfile;
using UI::RateUs::RateUsScreen;

constexpr std::int64_t Now = 1'800'000'000;
constexpr std::int64_t Day = 86400;
constexpr const char* StoreLink = "market://details?id=com.soulhands.game";
// Ends in a slash so that a part's name can be appended directly, as in "Popup/Window/Rate".
constexpr const char* Window = "Popup/Window/";

// The clock and link callbacks below capture nothing, so what they read and write has to live
// outside the fixture. SetUp resets both for each test.
std::int64_t g_now = Now;
std::vector<std::string> g_opened;

// The first flag marks a request from the settings, the second asks for the lobby once the popup
// is done. The first also lets a player who has already rated open the popup again.
const RateUsRequest FromSettings{true, false};
const RateUsRequest Automatic{false, true};

class RateUsTest : public testing::Test {
protected:
    RateUsTest() : _data(Testing::ProcessTempPath("rate_us_tests")) {}

    void SetUp() override {
        TestHarness::ResetGame();
        Engine::UI::RegisterTypes();
        Engine::Tween::RegisterTypes();
        TestHarness::InstallService(Engine::Tween::Install);
        UI::RegisterSettingsTypes();
        UI::RateUs::RegisterTypes();
        Engine::Platform::Screen::SetSize(1080, 1920);
        Engine::Data::AssetDatabase::SetRoot(SH_GAME_ASSETS);
        Engine::Application::SetPersistentDataPath(_data.string());
        // The popup appends this identifier to its configured link prefix, which gives exactly
        // StoreLink. It is a process-wide setting, so TearDown empties it again.
        Engine::Application::SetIdentifier("com.soulhands.game");
        PlayerProfile::ResetForTests();
        PlayerProfile::Init();
        g_now = Now;
        Engine::Platform::SetUnixClock([] { return g_now; });
        g_opened.clear();
        // Reports success without opening anything, so the popup goes on as if the store had come
        // up while the test keeps the link.
        Engine::Platform::SetUrlOpener([](const char* url) {
            g_opened.emplace_back(url);
            return true;
        });
        _tracked.clear();
        _track = Data::Hub::TrackRateUs.Subscribe(
            [this](const Data::Analytics::RateUsTrackData& t) { _tracked.push_back(t); });
    }
    // Undoes every process-wide hook. The subscription goes first because its lambda holds this
    // fixture, and the directory last, once the profile has been reset.
    void TearDown() override {
        _track.Dispose();
        TestHarness::ResetWorld();
        PlayerProfile::ResetForTests();
        Engine::Platform::SetUnixClock(nullptr);
        Engine::Platform::SetUrlOpener(nullptr);
        Engine::Application::SetIdentifier("");
        std::filesystem::remove_all(_data);
    }

    // The overrides text is pasted right after the template's name inside the same JSON object, so
    // it has to start with a comma; empty text gives the popup as shipped.
    static std::string Scene(const std::string& overrides = "") {
        return R"({"objects": [
          {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
            {"template": "templates/ui/RateUsPopup.json", "name": "RateUs")" +
               overrides + "}]}]}";
    }
    // Called by each test and not by SetUp, since some tests load refused scenes first or build a
    // different canvas.
    void Load() {
        _scene = TestHarness::LoadSceneJson(Scene());
        ASSERT_NE(_scene, nullptr);
        _popup = _scene->Find("Canvas/RateUs")->GetComponent<RateUsScreen>();
        ASSERT_NE(_popup, nullptr);
    }
    Engine::GameObject* Find(const std::string& path) const { return _scene->Find("Canvas/RateUs/" + path); }
    void Tap(const std::string& path) const {
        const glm::vec2 centre = Find(path)->GetComponent<Engine::UI::RectTransform>()->ScreenRect().Center();
        Engine::UI::EventSystem::Current()->Press(0, centre);
        Engine::UI::EventSystem::Current()->Release(0, centre);
    }
    // Stars are numbered from 1, as their objects are named, while the popup's LastSelectedIndex
    // counts from 0. Four stars therefore mean index 3.
    void TapStar(int stars) const { Tap(std::string(Window) + "Stars/Star" + std::to_string(stars)); }
    // Requests the popup and waits until its buttons have popped in.
    void Request(const RateUsRequest& request) const {
        Data::Hub::ShowRateUs.Publish(request);
        TestHarness::StepSeconds(1.7f);
    }
    // Reads the Lit child of each of the five stars, so it reports what the player sees and not
    // what the popup remembers.
    std::vector<int> LitStars() const {
        std::vector<int> lit;
        for (int i = 1; i <= 5; ++i) {
            if (Find(std::string(Window) + "Stars/Star" + std::to_string(i) + "/Lit")->ActiveSelf()) {
                lit.push_back(i);
            }
        }
        return lit;
    }
    // Reads the panel object itself, which stays active until the fade-out has ended.
    bool Shown() const { return Find("Popup")->ActiveSelf(); }

    std::filesystem::path _data;
    Engine::Scene* _scene = nullptr;
    RateUsScreen* _popup = nullptr;
    std::vector<Data::Analytics::RateUsTrackData> _tracked;
    Engine::Subscription _track;
};

// Builds the record of a player who cancelled ago seconds before Now and has won the given number
// of levels since. An age of 0 gives a cancel made at this very moment.
RateUsData Cancelled(bool second, int levels, std::int64_t ago) {
    RateUsData d;
    d.RateUsFirstCancel = true;
    d.RateUsSecondCancel = second;
    d.RateUsLevels = levels;
    d.LastCancelTime = Now - ago;
    return d;
}

TEST_F(RateUsTest, AutomaticRequestShowsOnlyWhenTheStoredAnswerAllowsIt) {
    RateUsData rated;
    rated.RateUsDeniedCompletely = true;
    struct Case {
        const char* Name;
        RateUsData Data;
        int Sessions;
        RateUsRequest Request;
        bool Shows;
    };
    // The pairs sit on both sides of each limit: 4 and 5 sessions for a player never asked, a
    // second less than a day and a full day after the first cancel, 4 and 5 levels after the
    // second. Both conditions must hold after a cancel: 50 sessions do not replace the missing
    // level, nor 5 levels the missing day.
    const Case cases[] = {
        {"4 sessions, never asked", {}, 4, Automatic, false},
        {"5 sessions, never asked", {}, 5, Automatic, true},
        {"rated", rated, 100, Automatic, false},
        {"rated, from the settings", rated, 0, FromSettings, true},
        {"first cancel, a second short of a day", Cancelled(false, 1, Day - 1), 0, Automatic, false},
        {"first cancel, a day on, 1 level", Cancelled(false, 1, Day), 0, Automatic, true},
        {"first cancel, a day on, no level", Cancelled(false, 0, Day), 50, Automatic, false},
        {"second cancel, 4 levels", Cancelled(true, 4, 3 * Day), 0, Automatic, false},
        {"second cancel, 5 levels", Cancelled(true, 5, Day), 0, Automatic, true},
        {"second cancel, 5 levels, an hour ago", Cancelled(true, 5, 3600), 0, Automatic, false},
    };
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PlayerProfile::SetRateUsData(c.Data);
        PlayerProfile::SetTotalSessionsPlayed(c.Sessions);
        TestHarness::HubRecorder hub;
        // Checked with no frame step in between: the popup decides and shows, or passes on to the
        // lobby, while the request is being published. No prompter is in this scene, so the level
        // counts stay as the table gives them.
        Data::Hub::ShowRateUs.Publish(c.Request);
        EXPECT_EQ(_popup->IsShown(), c.Shows);
        EXPECT_EQ(Shown(), c.Shows);
        // An automatic request that does not show goes on to the lobby at once.
        EXPECT_EQ(hub.Count("RequestLobbyTransition"), c.Request.ShouldTransitionToLobby && !c.Shows ? 1 : 0);
        EXPECT_EQ(PlayerProfile::RateUsData(), c.Data) << "showing stores nothing";
        // Closes the popup without waiting for a fade, because the next case starts at once and
        // expects it hidden.
        _popup->Hide(true);
    }
}

TEST_F(RateUsTest, EachAnswerStoresItsTransitionAndReportsIt) {
    RateUsData fresh;
    fresh.RateUsSessionsPlayed = 7; // untouched by every answer
    // Adds the session figure of 7 to a record, so that comparing whole records also shows that no
    // answer touches that field.
    auto with = [&](RateUsData d) {
        d.RateUsSessionsPlayed = 7;
        return d;
    };
    // What a cancel leaves behind: the time is now and the level count starts again from 0,
    // whatever it was. Cancelling with 3 levels after the first cancel sets the second flag; after
    // that, further cancels only renew the time and the count.
    RateUsData firstCancelNow = with(Cancelled(false, 0, 0));
    RateUsData secondCancelNow = with(Cancelled(true, 0, 0));
    // A rating adds one flag and keeps the rest: a first cancel with 2 levels is still stored as
    // such after five stars.
    auto rated = [](RateUsData d) {
        d.RateUsDeniedCompletely = true;
        return d;
    };
    struct Case {
        const char* Name;
        RateUsData Before;
        RateUsRequest Request;
        int Stars; // 0: cancel
        RateUsData After;
        const char* Reason;
        bool Store;
    };
    // A cancel from the settings leaves the record exactly as it was, so opening the popup by hand
    // never counts as a refusal. Four stars and five store the same flag; only five open the
    // store.
    const Case cases[] = {
        {"cancel the first prompt", fresh, Automatic, 0, firstCancelNow, "auto_condition_met", false},
        {"cancel the second", with(Cancelled(false, 3, Day)), Automatic, 0, secondCancelNow,
         "auto_condition_met", false},
        {"cancel after the second", with(Cancelled(true, 9, 2 * Day)), Automatic, 0, secondCancelNow,
         "auto_condition_met", false},
        {"cancel from the settings", with(Cancelled(false, 3, 10)), FromSettings, 0,
         with(Cancelled(false, 3, 10)), "user_action", false},
        {"four stars", fresh, FromSettings, 4, rated(fresh), "user_action", false},
        {"five stars", with(Cancelled(false, 2, Day)), Automatic, 5, rated(with(Cancelled(false, 2, Day))),
         "auto_condition_met", true},
    };
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PlayerProfile::SetRateUsData(c.Before);
        // Five sessions make the fresh record due, so its automatic request shows and can be
        // answered.
        PlayerProfile::SetTotalSessionsPlayed(5);
        _tracked.clear();
        g_opened.clear();
        Request(c.Request);
        ASSERT_TRUE(Shown());
        // Created after the popup is up, so it records only what the answer publishes.
        TestHarness::HubRecorder hub;
        if (c.Stars > 0) {
            Tap(std::string(Window) + "Rate"); // no star yet: nothing
            EXPECT_TRUE(_tracked.empty());
            TapStar(c.Stars);
            EXPECT_EQ(LitStars().size(), static_cast<std::size_t>(c.Stars));
            // Tapping the same star twice does not switch it off: four stars stay four, and the
            // index stays 3.
            TapStar(c.Stars); // a lit star again keeps the choice
            EXPECT_EQ(_popup->LastSelectedIndex(), c.Stars - 1);
            Tap(std::string(Window) + "Rate");
        } else {
            TapStar(3); // a chosen star changes nothing about a cancel
            Tap(std::string(Window) + "NoThanks");
        }
        EXPECT_EQ(PlayerProfile::RateUsData(), c.After);
        ASSERT_EQ(_tracked.size(), 1u);
        EXPECT_EQ(_tracked[0].ShowReason, c.Reason);
        // A cancel is reported as 0 even though star 3 was lit when it was tapped.
        EXPECT_EQ(_tracked[0].RateResult, c.Stars);
        EXPECT_EQ(g_opened, c.Store ? std::vector<std::string>{StoreLink} : std::vector<std::string>{});
        const std::vector<std::string>& events = hub.Events();
        const auto lobby = std::find(events.begin(), events.end(), "RequestLobbyTransition");
        if (c.Request.ShouldTransitionToLobby) {
            ASSERT_NE(lobby, events.end());
            if (c.Stars == 0) {
                EXPECT_LT(lobby - events.begin(),
                          std::find(events.begin(), events.end(), "TrackRateUs") - events.begin())
                    << "a cancel closes (and goes to the lobby) before it reports";
            }
        } else {
            EXPECT_EQ(lobby, events.end());
        }
        TestHarness::StepSeconds(0.3f);
        EXPECT_FALSE(Shown()) << "faded out";
    }
}

TEST_F(RateUsTest, ButtonsActOnceAndARequestDuringTheFadeOutShowsItAgain) {
    Load();
    Request(FromSettings);
    TapStar(5);
    Tap(std::string(Window) + "Rate");
    // No frame has passed since the first tap, so the panel is still on screen and both buttons
    // can be hit. The answer has been given, though, and these taps must neither report nor open
    // the link again.
    Tap(std::string(Window) + "Rate"); // during the fade-out
    Tap(std::string(Window) + "NoThanks");
    EXPECT_EQ(_tracked.size(), 1u);
    EXPECT_EQ(g_opened.size(), 1u);

    // Published with the fade-out just begun. The wait of 1.7 s is longer than that fade needed,
    // so a leftover end of it would have closed the popup by the time of the checks.
    Data::Hub::ShowRateUs.Publish(FromSettings); // before the fade-out has ended
    TestHarness::StepSeconds(1.7f);
    EXPECT_TRUE(Shown()) << "the old fade-out's end must not close the popup again";
    EXPECT_FLOAT_EQ(Find("Popup")->GetComponent<Engine::UI::CanvasGroup>()->Alpha(), 1.0f);
    EXPECT_TRUE(LitStars().empty()) << "a new request clears the stars";
    // Rate needs a star first, and the earlier choice of five is gone, so the button is disabled
    // again.
    EXPECT_FALSE(Find(std::string(Window) + "Rate")->GetComponent<Engine::UI::Button>()->Interactable());
}

TEST_F(RateUsTest, TheStoreIsOpenedOnlyThroughAllowedLinks) {
    // Configured: a link of another scheme fails the load, naming the field.
    for (const char* url : {"file:///etc/passwd?", "javascript:alert(1)//",
                            "intent://details?id=", "http://x/", " market://details?id=", ""}) {
        SCOPED_TRACE(url);
        Engine::Scene* bad = Engine::SceneManager::CreateScene("Bad");
        // The override is aimed at the template's root, where the RateUsScreen sits, and replaces
        // its link prefix. The list also holds a plain http link, a permitted scheme after a
        // leading space, and an empty text; each must stop the load.
        const Engine::Result<void> loaded = Engine::Data::LoadSceneText(
            Scene(std::string(R"(, "overrides": [{"path": ".", "type": "RateUsScreen", "_storePageUrl": ")") +
                  url + "\"}]"),
            "Bad.json", *bad);
        ASSERT_FALSE(loaded);
        EXPECT_NE(loaded.Error().find("_storePageUrl"), std::string::npos) << loaded.Error();
    }

    // The identifier is checked before it joins the link.
    Load();
    for (const char* id : {"com.x&launch=evil", "", "com.x/../y"}) {
        SCOPED_TRACE(id);
        Engine::Application::SetIdentifier(id);
        // The record is emptied each time, so the rating flag checked below comes from this pass
        // and not from the one before.
        PlayerProfile::SetRateUsData({});
        Request(FromSettings);
        TapStar(5);
        Tap(std::string(Window) + "Rate");
        EXPECT_TRUE(PlayerProfile::RateUsData().RateUsDeniedCompletely) << "the rating still counts";
        EXPECT_TRUE(TestLog::Capture().Contains(Engine::LogLevel::Warning, "store page is not opened"));
        // Lets the fade-out end before the next identifier is tried.
        TestHarness::StepSeconds(0.3f);
    }
    EXPECT_TRUE(g_opened.empty());
}

// Both panels stay on screen, their buttons inside them, on tall phones, small phones and tablets.
TEST_F(RateUsTest, PanelsFitPortraitPhonesAndTablets) {
    // Half a pixel of slack on each side absorbs rounding when a layout is scaled to the screen,
    // so edges that merely touch still count as inside.
    auto inside = [](const Engine::UI::UiRect& inner, const Engine::UI::UiRect& outer) {
        const float slack = 0.5f;
        return inner.X >= outer.X - slack && inner.Y >= outer.Y - slack &&
               inner.X + inner.Width <= outer.X + outer.Width + slack &&
               inner.Y + inner.Height <= outer.Y + outer.Height + slack;
    };
    // Looks the object up in the current scene on every call, because the loop replaces the scene
    // for each size.
    auto rect = [this](const std::string& path) {
        return _scene->Find(path)->GetComponent<Engine::UI::RectTransform>()->ScreenRect();
    };
    for (const glm::ivec2 size : {glm::ivec2(1080, 1920), glm::ivec2(1080, 2340), glm::ivec2(720, 1280),
                                  glm::ivec2(1536, 2048), glm::ivec2(1668, 2224)}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        // The world is cleared and the size set before the scene loads, so the canvas is laid out
        // for this screen and nothing of the previous one remains.
        TestHarness::ResetGame();
        Engine::Platform::Screen::SetSize(size.x, size.y);
        _scene = TestHarness::LoadSceneJson(R"({"objects": [
          {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
            {"name": "Lobby", "components": [{"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1],
               "_sizeDelta": [0, 0], "_fitSafeArea": true}], "children": [
              {"template": "templates/ui/SettingsPanel.json", "name": "Settings"}]},
            {"template": "templates/ui/RateUsPopup.json", "name": "RateUs"}]}]})");
        ASSERT_NE(_scene, nullptr);
        const Engine::UI::UiRect screen{0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y)};
        const std::string settings = "Canvas/Lobby/Settings/";
        // The settings panel is opened first; the 1.7 s inside Request then let both it and the
        // popup settle before anything is measured.
        _scene->Find("Canvas/Lobby/Settings")->GetComponent<UI::SettingsPanel>()->Show();
        Request(FromSettings);
        // The rows are measured against this background and the background against the screen, so
        // a row that passes is on the screen too.
        const Engine::UI::UiRect background = rect(settings + "Panel/Background");
        EXPECT_TRUE(inside(background, screen));
        EXPECT_TRUE(inside(rect(settings + "Button"), screen));
        for (const char* row : {"Panel/Sound", "Panel/Vibration", "Panel/RateUs"}) {
            EXPECT_TRUE(inside(rect(settings + row), background)) << row;
        }
        const Engine::UI::UiRect window = rect("Canvas/RateUs/Popup/Window");
        EXPECT_TRUE(inside(window, screen));
        for (const char* part : {"Title", "Stars/Star1", "Stars/Star5", "Rate", "NoThanks"}) {
            EXPECT_TRUE(inside(rect(std::string("Canvas/RateUs/Popup/Window/") + part), window)) << part;
        }
    }
}

} // namespace
