// The shipped settings panel in a small lobby: its toggles act on the profile, the master volume
// and the haptics through real taps; its unfolding, folding and interruptions.
#include "engine/audio/Listener.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetDatabase.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Screen.h"
#include "engine/tween/Registration.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Registration.h"
#include "game/core/Hub.h"
#include "game/profile/PlayerProfile.h"
#include "game/ui/settings/Registration.h"
#include "game/ui/settings/SettingsPanel.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempPath.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Profile::PlayerProfile;
using UI::SettingsPanel;

// Compared with the background's SizeDelta().y once the panel is open. A player who has rated gets
// no rate-us button, and the panel is 540 - 390 = 150 lower.
constexpr float UnfoldedWithRateUs = 540.0f; // the template's heights
constexpr float UnfoldedRated = 390.0f;

// LoadLobby() fills _scene and _panel, and the other helpers read them, so a test calls it first.
// The members are public because the interruption cases reach them from plain lambdas through a
// SettingsPanelTest&, which protected access would refuse.
class SettingsPanelTest : public testing::Test {
public:
    SettingsPanelTest() : _data(Testing::ProcessTempPath("settings_panel_tests")) {}

    void SetUp() override {
        TestHarness::ResetGame();
        Engine::UI::RegisterTypes();
        Engine::Tween::RegisterTypes();
        TestHarness::InstallService(Engine::Tween::Install);
        UI::RegisterSettingsTypes();
        Engine::Platform::Screen::SetSize(1080, 1920);
        Engine::Data::AssetDatabase::SetRoot(SH_GAME_ASSETS);
        // Must precede Init(), which applies what was saved: a profile left by an earlier run
        // would start with toggles already switched.
        std::filesystem::remove_all(_data);
        Engine::Application::SetPersistentDataPath(_data.string());
        PlayerProfile::ResetForTests();
        PlayerProfile::Init();
        // Pulses are counted from zero in each test; the toggle test relies on the exact number.
        Engine::Haptics::ResetCount();
    }
    void TearDown() override {
        TestHarness::ResetWorld();
        PlayerProfile::ResetForTests();
        // The toggle test ends with the sound off, so volume and haptics are put back for whatever
        // runs next in this process.
        Engine::Audio::Listener::SetMasterVolume(1.0f);
        Engine::Haptics::SetDisabled(false);
        std::filesystem::remove_all(_data);
    }

    // May be called again within a test: both pointers then move to the new scene and its panel.
    // Pointers taken from the former lobby should not be kept.
    void LoadLobby() {
        _scene = TestHarness::LoadSceneJson(R"({"objects": [
          {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
            {"name": "Lobby", "components": [{"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1],
               "_sizeDelta": [0, 0]}], "children": [
              {"template": "templates/ui/SettingsPanel.json", "name": "Settings"}]}]}]})");
        ASSERT_NE(_scene, nullptr);
        _panel = _scene->Find("Canvas/Lobby/Settings")->GetComponent<SettingsPanel>();
        ASSERT_NE(_panel, nullptr);
    }
    Engine::GameObject* Find(const std::string& path) const {
        return _scene->Find("Canvas/Lobby/Settings/" + path);
    }
    void Tap(const std::string& path) const {
        const auto* rect = Find(path)->GetComponent<Engine::UI::RectTransform>();
        const glm::vec2 centre = rect->ScreenRect().Center();
        // No frame passes between press and release, so checks right after a Tap() see what the
        // touch itself did, before any animation has advanced.
        Engine::UI::EventSystem::Current()->Press(0, centre);
        Engine::UI::EventSystem::Current()->Release(0, centre);
    }
    float Height() const {
        return Find("Panel/Background")->GetComponent<Engine::UI::RectTransform>()->SizeDelta().y;
    }
    float Scale(const std::string& path) const { return Find(path)->GetTransform().LocalScale().x; }
    bool OffShown(const std::string& toggle) const { return Find("Panel/" + toggle + "/Off")->ActiveSelf(); }
    // Folded means all of these at once: not active, nothing running, no height and both toggles
    // scaled to nothing. Checking IsActive() alone would miss a panel stuck half open. `when`
    // names the step in the failure message.
    void ExpectFolded(const char* when) const {
        EXPECT_FALSE(_panel->IsActive()) << when;
        EXPECT_FALSE(_panel->IsTweening()) << when;
        EXPECT_FLOAT_EQ(Height(), 0.0f) << when;
        EXPECT_FLOAT_EQ(Scale("Panel/Sound"), 0.0f) << when;
        EXPECT_FLOAT_EQ(Scale("Panel/Vibration"), 0.0f) << when;
    }

    std::filesystem::path _data;
    Engine::Scene* _scene = nullptr;
    SettingsPanel* _panel = nullptr;
};

TEST_F(SettingsPanelTest, TogglesMuteTheAudioAndHapticsThroughTheProfileAndAreKept) {
    LoadLobby();
    Tap("Button");
    // 0.4 seconds is enough for the whole unfolding; the tests that want to catch it halfway step
    // 0.1 or less.
    TestHarness::StepSeconds(0.4f);
    ASSERT_TRUE(_panel->IsActive());
    EXPECT_FALSE(OffShown("Sound"));

    Tap("Panel/Sound");
    EXPECT_TRUE(PlayerProfile::SoundDisabled());
    EXPECT_EQ(Engine::Audio::Listener::MasterVolume(), 0.0f) << "music and sounds go through the listener";
    EXPECT_TRUE(OffShown("Sound"));
    Tap("Panel/Sound");
    EXPECT_FALSE(PlayerProfile::SoundDisabled());
    EXPECT_EQ(Engine::Audio::Listener::MasterVolume(), 1.0f);
    EXPECT_FALSE(OffShown("Sound"));

    // Every press of a panel button pulses, until vibration is off: that press is already silent.
    const int pulsesBefore = Engine::Haptics::PulseCount();
    EXPECT_EQ(pulsesBefore, 3) << "settings button and two sound taps";
    Tap("Panel/Vibration");
    EXPECT_TRUE(PlayerProfile::VibroDisabled());
    EXPECT_TRUE(Engine::Haptics::IsDisabled());
    EXPECT_TRUE(OffShown("Vibration"));
    // Does two jobs: it shows that a press with vibration off adds no pulse, and it switches the
    // sound off again, which is the state saved below.
    Tap("Panel/Sound");
    EXPECT_EQ(Engine::Haptics::PulseCount(), pulsesBefore);

    // The pictures follow the profile whoever changes it.
    PlayerProfile::SetVibroDisabled(false);
    // The profile is changed directly here, with no tap and no frame, so the picture must follow
    // the profile's own notice of the change.
    EXPECT_FALSE(OffShown("Vibration"));

    // Kept: saved on focus loss, applied again by the next start.
    Engine::Application::FocusChanged().Publish(false);
    PlayerProfile::ResetForTests();
    // Set to 1 by hand after the profile is dropped, so the 0 expected below can only come from
    // Init() applying the saved flag.
    Engine::Audio::Listener::SetMasterVolume(1.0f);
    PlayerProfile::Init();
    EXPECT_TRUE(PlayerProfile::SoundDisabled());
    EXPECT_EQ(Engine::Audio::Listener::MasterVolume(), 0.0f);
    LoadLobby();
    EXPECT_TRUE(OffShown("Sound")) << "a new panel starts from the profile";
    // The two toggles are saved in opposite states, sound off and vibration on, so a panel that
    // showed the same picture for both would fail.
    EXPECT_FALSE(OffShown("Vibration"));
}

TEST_F(SettingsPanelTest, OpensAndClosesOnlyBetweenAnimationsToTheHeightTheRatingAsks) {
    struct Case {
        bool Rated;
        float Height;
    };
    for (const Case c : {Case{false, UnfoldedWithRateUs}, Case{true, UnfoldedRated}}) {
        Data::RateUs::RateUsData data;
        data.RateUsDeniedCompletely = c.Rated;
        // Comes before LoadLobby(), so the panel is created with the rating known and the first
        // unfolding already goes to the right height.
        PlayerProfile::SetRateUsData(data);
        LoadLobby();
        ExpectFolded("at creation");

        Tap("Button");
        EXPECT_TRUE(_panel->IsTweening());
        TestHarness::StepSeconds(0.1f);
        Tap("Button"); // mid-animation: ignored
        // 0.1 + 0.3 makes the same 0.4 seconds as an undisturbed unfolding. Had the second tap
        // counted, the panel would be folded or still moving here.
        TestHarness::StepSeconds(0.3f);
        EXPECT_TRUE(_panel->IsActive()) << c.Rated;
        EXPECT_FALSE(_panel->IsTweening());
        EXPECT_FLOAT_EQ(Height(), c.Height);
        EXPECT_FLOAT_EQ(Scale("Panel/Sound"), 1.0f);
        EXPECT_EQ(Find("Panel/RateUs")->ActiveSelf(), !c.Rated);

        Tap("Button");
        TestHarness::StepSeconds(0.1f);
        Tap("Button"); // mid-animation: ignored
        // The same check for folding: a tap that counted would have reopened the panel.
        TestHarness::StepSeconds(0.3f);
        ExpectFolded("after closing");
        EXPECT_TRUE(Find("Panel")->ActiveSelf()) << "the panel stays active, folded";
        // Drops this lobby, so the next case starts in a fresh world.
        TestHarness::ResetGame();
    }
}

// An interrupted animation never finishes into a state the panel has left: its end callback
// would mark a folded panel open (or an unfolding one closed).
TEST_F(SettingsPanelTest, InterruptionsStopTheRunningAnimations) {
    LoadLobby();
    struct Case {
        const char* Name;
        void (*Interrupt)(SettingsPanelTest&);
    };
    // Lambdas without captures, to fit the plain function pointer; the fixture comes in as the
    // argument instead.
    const Case cases[] = {
        {"ForceHide", [](SettingsPanelTest& t) { t._panel->ForceHide(); }},
        {"lobby deactivated",
         [](SettingsPanelTest& t) {
             // Off and on with no frame between, so the folding has to happen in the deactivation
             // itself and not in a later update.
             t._scene->Find("Canvas/Lobby")->SetActive(false);
             t._scene->Find("Canvas/Lobby")->SetActive(true);
         }},
    };
    for (const Case& c : cases) {
        Tap("Button");
        TestHarness::StepSeconds(0.05f);
        c.Interrupt(*this);
        // Longer than the 0.4 seconds an unfolding is given, so an end callback that survived the
        // interruption would have run by now.
        TestHarness::StepSeconds(0.5f);
        ExpectFolded(c.Name);

        _panel->Show();
        TestHarness::StepSeconds(0.4f);
        ASSERT_TRUE(_panel->IsActive());
        Tap("Button"); // folding
        TestHarness::StepSeconds(0.05f);
        c.Interrupt(*this);
        // Reopened at once, with no frame after the interruption. If the old folding were still
        // running, Show() could be refused, or the folding's end would fall within the next 0.4
        // seconds and close the panel.
        _panel->Show();
        TestHarness::StepSeconds(0.4f);
        EXPECT_TRUE(_panel->IsActive()) << c.Name << ": the folding's end must not close the reopened panel";
        EXPECT_FLOAT_EQ(Height(), UnfoldedWithRateUs) << c.Name;
        // Leaves the panel folded for the next case, whose first tap on the button must open it.
        _panel->ForceHide();
    }

    // Hide during the unfolding: the pop-ins' end must not mark the folded panel open.
    _panel->Show();
    TestHarness::StepSeconds(0.02f);
    // Called directly, Hide() takes effect in mid-animation, unlike a tap on the button, which is
    // ignored then.
    _panel->Hide();
    TestHarness::StepSeconds(0.5f);
    ExpectFolded("Hide while unfolding");
    // Counts the tweens of the whole engine, so it also catches a leftover that no longer changes
    // anything visible on the panel.
    EXPECT_EQ(Engine::Tween::ActiveCount(), 0);
}

TEST_F(SettingsPanelTest, RateUsButtonAsksForThePopupFromTheSettingsAndFolds) {
    std::vector<Data::RateUs::RateUsRequest> requests;
    // Has to outlive the tap, as the subscription lasts as long as this object. The requests are
    // copied, since the callback gets only a reference.
    Engine::Subscription watch =
        Data::Hub::ShowRateUs.Subscribe([&](const Data::RateUs::RateUsRequest& r) { requests.push_back(r); });
    LoadLobby();
    Tap("Button");
    TestHarness::StepSeconds(0.4f);
    Tap("Panel/RateUs");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].IsCalledFromSettings);
    EXPECT_FALSE(requests[0].ShouldTransitionToLobby);
    // The folding has started within the same touch that sent the request, with no frame between.
    EXPECT_TRUE(_panel->IsTweening());
    TestHarness::StepSeconds(0.4f);
    ExpectFolded("after the rate-us button");
}

} // namespace
