// The bot's visit to the shipped settings panel and rate-us popup, its taps delivered as touches
// through the event system.
#include "app/autoplay/MetaSteps.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/AssetDatabase.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Url.h"
#include "engine/tween/Registration.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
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

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace {

using Profile::PlayerProfile;

// Calls of the URL opener. It sits at namespace scope because the opener lambda captures nothing.
int g_opened = 0;

// Loads the settings and rate-us types without the app's wiring, and lets the bot loose on them.
// Screen size, asset root, data path, identifier and URL opener are process-wide, so they are set
// again for each test.
class MetaStepsTest : public testing::Test {
protected:
    MetaStepsTest() : _data(Testing::ProcessTempPath("meta_steps_tests")) {}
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
        Engine::Application::SetIdentifier("com.soulhands.game");
        PlayerProfile::ResetForTests();
        // Init comes after the data path is set, so the profile works with this test's own
        // directory.
        PlayerProfile::Init();
        g_opened = 0;
        // Answers true as a successful opening would, while only counting; no page opens on the
        // machine that runs the tests.
        Engine::Platform::SetUrlOpener([](const char*) {
            ++g_opened;
            return true;
        });
    }
    void TearDown() override {
        TestHarness::ResetWorld();
        PlayerProfile::ResetForTests();
        Engine::Platform::SetUrlOpener(nullptr);
        Engine::Application::SetIdentifier("");
        std::filesystem::remove_all(_data);
    }
    // Runs the bot's meta finger for `seconds`, its taps as touches of pointer 5.
    void Run(App::MetaSteps& steps, float seconds) {
        // 60 frames to the second: the 15 seconds asked for below are 900 frames.
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int i = 0; i < frames; ++i) {
            // One round asks the bot, delivers its touch, then steps a frame, so the bot sees the
            // effect of a touch when it is next asked. The callback gives a constant 0.5; what
            // differs between the visits is the seed and the rated flag. An action that is neither
            // Down nor Up sends no touch.
            const App::MetaSteps::Tap tap = steps.Step(Engine::Time::GameTime(), [] { return 0.5; });
            if (tap.Action == App::MetaSteps::Tap::Kind::Down) {
                Engine::UI::EventSystem::Current()->Press(5, tap.At);
            } else if (tap.Action == App::MetaSteps::Tap::Kind::Up) {
                Engine::UI::EventSystem::Current()->Release(5, tap.At);
            }
            TestHarness::Step(1);
        }
    }

    std::filesystem::path _data;
};

TEST_F(MetaStepsTest, OneVisitTogglesTheSoundBackAndAnswersThePopupOnce) {
    struct Case {
        std::uint32_t Seed;
        bool Rated;
    };
    // Gathered over all the seeds, unlike the recorder, which is made anew for each visit. Being a
    // set, it keeps equal answers once.
    std::set<int> answers;
    Engine::Subscription watch = Data::Hub::TrackRateUs.Subscribe(
        [&](const Data::Analytics::RateUsTrackData& t) { answers.insert(t.RateResult); });
    // Seeds drawing a cancel and a few star counts; a player who has rated gets no popup.
    for (const Case c : {Case{1, false}, Case{2, false}, Case{3, false}, Case{4, false}, Case{5, true}}) {
        SCOPED_TRACE(c.Seed);
        Engine::Random::SetSeed(c.Seed);
        Data::RateUs::RateUsData data;
        data.RateUsDeniedCompletely = c.Rated;
        // Set before the scene loads, so the panel and the popup are created with the rating
        // already known.
        PlayerProfile::SetRateUsData(data);
        Engine::Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [
          {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
            {"name": "Lobby", "components": [{"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1],
               "_sizeDelta": [0, 0]}], "children": [
              {"template": "templates/ui/SettingsPanel.json", "name": "Settings"}]},
            {"template": "templates/ui/RateUsPopup.json", "name": "RateUs"}]}]})");
        ASSERT_NE(scene, nullptr);
        TestHarness::HubRecorder hub;
        App::MetaSteps steps;
        Run(steps, 15.0f);

        // Two changes and a final false together show a full round trip: one change would leave
        // the sound off, and none would pass the second check alone.
        EXPECT_EQ(hub.Count("SoundDisabled"), 2) << "off and on again";
        EXPECT_FALSE(PlayerProfile::SoundDisabled());
        EXPECT_EQ(hub.Count("ShowRateUs"), c.Rated ? 0 : 1);
        EXPECT_EQ(hub.Count("TrackRateUs"), c.Rated ? 0 : 1);
        EXPECT_FALSE(scene->Find("Canvas/RateUs")->GetComponent<UI::RateUs::RateUsScreen>()->IsShown());
        EXPECT_FALSE(scene->Find("Canvas/Lobby/Settings")->GetComponent<UI::SettingsPanel>()->IsActive());
        EXPECT_FALSE(steps.Busy());
        // Not set back between the visits, so this holds for all the visits so far.
        EXPECT_EQ(g_opened, 0) << "the bot never opens the store page";
        TestHarness::ResetGame();
    }
    EXPECT_TRUE(answers.contains(0)) << "some runs cancel";
    // With 0 already among the answers, a size above 1 means at least one other result. The rated
    // visit adds nothing, so both must come from the first four seeds.
    EXPECT_GT(answers.size(), 1u) << "others give stars";
    EXPECT_FALSE(answers.contains(5));
}

} // namespace
