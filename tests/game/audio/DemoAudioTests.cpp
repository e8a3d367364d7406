// The demo_audio scene, headless: the game's own events, template, music settings and clips, and
// the board that shows them.
#include "app/demos/AudioDemo.h"
#include "engine/audio/AudioScene.h"
#include "engine/audio/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/data/AssetDatabase.h"
#include "engine/platform/Screen.h"
#include "engine/render/Registration.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Registration.h"
#include "game/audio/MusicPlayer.h"
#include "game/audio/Registration.h"
#include "game/pooling/Registration.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

namespace {

// Loads the real demo_audio scene with the game's assets and lets its sound board run by itself
// under stepped time. The tests compare what the board reports, such as its play count and loop
// state, with what the scene shows in tile colours, status text and spray. SetUp has to register
// all component types and set both asset roots before it loads the scene, and tests reach objects
// by their path in it.
class DemoAudio : public testing::Test {
protected:
    void SetUp() override {
        TestHarness::ResetGame();
        // An audio scene may survive from an earlier test; it is closed so that the new settings
        // take effect.
        Engine::Audio::AudioScene::Shutdown();
        Engine::Audio::AudioSceneSettings settings;
        // Opens a device only when the run isn't headless, so the same scene can also be tested on
        // a machine without sound output.
        settings.OpenDevice = !Engine::Audio::AudioScene::RunsHeadless();
        TestHarness::InstallService(Engine::Audio::AudioScene::Install, settings);
        Engine::Platform::Screen::SetSize(1080, 1920);
        Engine::Data::AssetDatabase::SetRoot(SH_GAME_ASSETS);
        Engine::Data::AssetDatabase::SetGeneratedRoot(SH_GENERATED_ASSETS_DIR);
        Engine::Render::RegisterTypes();
        Engine::UI::RegisterTypes();
        Engine::Audio::RegisterTypes();
        Pooling::RegisterTypes();
        Audio::RegisterTypes();
        // The demo's own component types must be known before the scene file that uses them is
        // loaded.
        Demos::RegisterAudioDemo();
        scene = TestHarness::LoadSceneFile("demo_audio");
        // Stops setup here if the load failed, since the lookup below would go through a null
        // scene.
        ASSERT_NE(scene, nullptr);
        board = scene->Find("Sound Board")->GetComponent<Demos::SoundBoard>();
    }
    void TearDown() override { TestHarness::ResetWorld(); }

    // The argument is the event's name as it appears in the tile's object name: "Hit" reads
    // "Canvas/Tile Hit". The tile must exist, as the lookup isn't checked.
    glm::vec4 TileColor(const char* event) const {
        return scene->Find(std::string("Canvas/Tile ") + event)->GetComponent<Engine::UI::Image>()->Color();
    }

    Engine::Scene* scene = nullptr;
    Demos::SoundBoard* board = nullptr;
};

TEST_F(DemoAudio, RunsHeadlessPlayingEventsMusicAndTheLoop) {
    EXPECT_TRUE(Engine::Audio::AudioScene::RunsHeadless());
    TestHarness::StepSeconds(6.0f);
    // A lower bound rather than an exact count, so small changes in the board's timing don't break
    // the test.
    EXPECT_GE(board->Played(), 10);
    const auto* music = scene->Find("Music")->GetComponent<Sounds::MusicPlayer>();
    ASSERT_NE(music->CurrentTrack(), nullptr);
    EXPECT_EQ(music->CurrentTrack()->Path(), "audio/events/MusicLobby.json");
    EXPECT_TRUE(music->CurrentSource()->IsPlaying());
    EXPECT_TRUE(TestLog::TakeErrors().empty());

    TestHarness::ResetWorld();
    // Resetting the world destroys the playing objects, and each must give its source back; a
    // count above zero would mean a leaked source.
    EXPECT_EQ(Engine::Audio::AudioScene::System().SourcesInUse(), 0);
}

// The board follows what plays: the tile of the event just played lights up and fades back, and
// the loop's line and spray follow the loop.
TEST_F(DemoAudio, BoardShowsTheEventPlayingAndTheLoop) {
    // Read before any frame runs, so it is the resting colour the later checks compare with.
    // Comparing HitVoice with it too relies on both tiles resting in the same colour.
    const glm::vec4 idle = TileColor("Hit");
    TestHarness::StepSeconds(0.52f); // the first event (Hit) has just played
    ASSERT_EQ(board->Played(), 1);
    EXPECT_NE(TileColor("Hit"), idle);
    EXPECT_EQ(TileColor("HitVoice"), idle);
    // This brings the total to 1.12 s, long enough for the second event to play and for the first
    // tile to return exactly to its resting colour.
    TestHarness::StepSeconds(0.6f); // the second has played, the first faded back
    EXPECT_EQ(TileColor("Hit"), idle);
    EXPECT_NE(TileColor("HitVoice"), idle);

    auto* status = scene->Find("Canvas/Loop Status")->GetComponent<Engine::UI::Text>();
    auto* spray = scene->Find("Hydrant/Spray")->GetComponent<Engine::Render::ParticleSystem>();
    EXPECT_TRUE(board->LoopOn()); // switched on after the first event
    EXPECT_EQ(status->GetText(), "Hydrant loop: spraying");
    EXPECT_TRUE(spray->IsEmitting());
    // At 2.12 s the third event has played; the flag, the text and the spray must all have changed
    // together.
    TestHarness::StepSeconds(1.0f); // the third event switches it off
    EXPECT_FALSE(board->LoopOn());
    EXPECT_EQ(status->GetText(), "Hydrant loop: paused");
    EXPECT_FALSE(spray->IsEmitting());
}

TEST_F(DemoAudio, TappingATilePlaysItsEvent) {
    // Only two frames pass, so the board's own first event, due about half a second in, can't be
    // the one counted below.
    TestHarness::Step(2);
    const auto* rect = scene->Find("Canvas/Tile CoinPickup")->GetComponent<Engine::UI::RectTransform>();
    const glm::vec2 centre = rect->ScreenRect().Center();
    // Press and release at the same point with the same pointer make a tap. The count is checked
    // before another frame runs, so the event has to play during the release itself.
    Engine::UI::EventSystem::Current()->Press(0, centre);
    Engine::UI::EventSystem::Current()->Release(0, centre);
    EXPECT_EQ(board->Played(), 1);
    // The tile's colour is checked only after a frame, which gives the board an update in which to
    // light it. Hit hasn't played, so its tile serves as the resting colour.
    TestHarness::Step(1);
    EXPECT_NE(TileColor("CoinPickup"), TileColor("Hit"));
}

} // namespace
