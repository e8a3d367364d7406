// The shipped main scene with the app's own wiring: its lobby's settings mute the music that plays.
#include "app/Wiring.h"
#include "engine/audio/Listener.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetDatabase.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/MusicPlayer.h"
#include "game/profile/PlayerProfile.h"
#include "game/ui/rateus/RateUsScreen.h"
#include "game/ui/settings/SettingsPanel.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempPath.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Presses and releases pointer 0 at the centre of the object's screen rectangle, so a button is
// reached through the event system as a touch would reach it, not by a call on the panel. The
// ASSERT for an unknown path returns from this helper alone; the calling test goes on with its
// next line.
void Tap(const Engine::Scene& scene, const std::string& path) {
    const Engine::GameObject* object = scene.Find(path);
    ASSERT_NE(object, nullptr) << path;
    const glm::vec2 centre = object->GetComponent<Engine::UI::RectTransform>()->ScreenRect().Center();
    Engine::UI::EventSystem::Current()->Press(0, centre);
    Engine::UI::EventSystem::Current()->Release(0, centre);
}

TEST(MainSceneSettings, TheLobbysSoundToggleMutesTheMusicThatPlays) {
    const std::filesystem::path data = Testing::ProcessTempPath("main_scene_settings");
    // Cleared before the start as well as after the test: a profile kept from an earlier run could
    // start with the sound off, and the first tap would then unmute.
    std::filesystem::remove_all(data);
    Engine::Application::SetPersistentDataPath(data.string());
    Engine::Data::AssetDatabase::SetRoot(SH_GAME_ASSETS);
    Engine::Platform::Screen::SetSize(1080, 1920);
    App::RegisterTypes();
    TestHarness::InstallService(App::InstallServices);
    Engine::Startup::ResetRun();
    Engine::Startup::Run(Engine::Startup::When::BeforeFirstScene);
    // A destructor, because a failing ASSERT returns from the test at once. The master volume
    // needs it most: a return between the two sound taps would leave it at 0 for later tests in
    // the process.
    struct Cleanup {
        std::filesystem::path Data;
        ~Cleanup() {
            TestHarness::ResetGame();
            Engine::Startup::ResetRun();
            Profile::PlayerProfile::ResetForTests();
            Engine::Audio::Listener::SetMasterVolume(1.0f);
            std::filesystem::remove_all(Data);
        }
    } cleanup{data};
    Engine::Scene* scene = Engine::SceneManager::LoadScene("main", Engine::LoadSceneMode::Single);
    ASSERT_NE(scene, nullptr);
    Engine::Startup::Run(Engine::Startup::When::AfterFirstScene);
    TestHarness::StepSeconds(1.0f);

    const auto* music = Engine::FindObjectOfType<Sounds::MusicPlayer>();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->CurrentTrack(), nullptr) << "the shipped scenes have music";
    ASSERT_NE(music->CurrentSource(), nullptr);
    EXPECT_TRUE(music->CurrentSource()->IsPlaying());
    ASSERT_NE(Engine::FindObjectOfType<UI::RateUs::RateUsScreen>(), nullptr);
    const auto* panel = scene->Find("Canvas/Lobby/Settings")->GetComponent<UI::SettingsPanel>();
    ASSERT_NE(panel, nullptr);

    Tap(*scene, "Canvas/Lobby/Settings/Button");
    TestHarness::StepSeconds(0.4f);
    ASSERT_TRUE(panel->IsActive());
    Tap(*scene, "Canvas/Lobby/Settings/Panel/Sound");
    // No frame is stepped after the tap, so the profile flag and the listener's volume must both
    // change while the touch is being delivered.
    EXPECT_TRUE(Profile::PlayerProfile::SoundDisabled());
    EXPECT_EQ(Engine::Audio::Listener::MasterVolume(), 0.0f);
    TestHarness::StepSeconds(0.5f);
    EXPECT_TRUE(music->CurrentSource()->IsPlaying()) << "muted, not stopped: it comes back where it is";
    Tap(*scene, "Canvas/Lobby/Settings/Panel/Sound");
    EXPECT_EQ(Engine::Audio::Listener::MasterVolume(), 1.0f);
}

} // namespace
