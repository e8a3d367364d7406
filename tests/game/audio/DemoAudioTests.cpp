// The demo_audio scene, headless: the game's own events, template, music settings and clips.
#include "app/demos/AudioDemo.h"
#include "engine/audio/AudioScene.h"
#include "engine/core/GameObject.h"
#include "engine/data/AssetDatabase.h"
#include "game/audio/AudioTypes.h"
#include "game/audio/MusicPlayer.h"
#include "game/pooling/PoolingTypes.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

namespace {

TEST(DemoAudio, RunsHeadlessPlayingEventsMusicAndTheLoop) {
    TestHarness::ResetGame();
    Engine::Audio::AudioScene::Shutdown();
    Engine::Audio::AudioSceneSettings settings;
    settings.OpenDevice = !Engine::Audio::AudioScene::RunsHeadless();
    settings.SoundsFolder = SH_SOUNDS_DIR;
    Engine::Audio::AudioScene::Install(settings);
    EXPECT_TRUE(Engine::Audio::AudioScene::RunsHeadless());
    Engine::Data::AssetDatabase::SetRoot(SH_GAME_ASSETS);
    Pooling::RegisterTypes();
    Audio::RegisterTypes();
    Demos::RegisterAudioDemo();

    Engine::Scene* scene = TestHarness::LoadSceneFile("demo_audio");
    ASSERT_NE(scene, nullptr);
    TestHarness::StepSeconds(6.0f);
    const auto* board = scene->Find("Sound Board")->GetComponent<Demos::SoundBoard>();
    EXPECT_GE(board->Played(), 10);
    const auto* music = scene->Find("Music")->GetComponent<Sounds::MusicPlayer>();
    ASSERT_NE(music->CurrentTrack(), nullptr);
    EXPECT_EQ(music->CurrentTrack()->Path(), "audio/events/MusicLobby.json");
    EXPECT_TRUE(music->CurrentSource()->IsPlaying());
    EXPECT_TRUE(TestLog::TakeErrors().empty());

    TestHarness::ResetWorld();
    EXPECT_EQ(Engine::Audio::AudioScene::System().SourcesInUse(), 0);
}

} // namespace
