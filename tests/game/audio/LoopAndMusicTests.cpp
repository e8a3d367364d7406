// The loop player's fades and the music player's per-scene tracks, without a device.
#include "engine/audio/AudioSource.h"
#include "game/audio/LoopSoundPlayer.h"
#include "game/audio/MusicPlayer.h"
#include "game/audio/MusicSettings.h"
#include "tests/game/audio/AudioFixture.h"

namespace {
using namespace AudioTest;

class LoopAndMusicTest : public AudioFixture {
protected:
    // The looping source is set up with its clip before the player is added to the same object.
    // The clip is looked up by name, so this relies on the fixture's SetUp having made tone_a,
    // which lasts 0.5 s.
    Sounds::LoopSoundPlayer* MakeLoopPlayer() {
        Engine::GameObject* object = Engine::GameObject::Create("Hand");
        auto* source = object->AddComponent<Engine::AudioSource>();
        source->SetClip(Engine::Audio::AudioScene::System().FindClip("tone_a"));
        source->SetLoop(true);
        return object->AddComponent<Sounds::LoopSoundPlayer>();
    }
};

TEST_F(LoopAndMusicTest, SmoothPauseFadesLinearlyThenPausesAndPlayEndsTheFade) {
    Sounds::LoopSoundPlayer* player = MakeLoopPlayer();
    Engine::AudioSource* source = player->Source();
    player->Play();
    EXPECT_TRUE(source->IsPlaying());
    // Set after Play, because Play puts the volume back to 1. The fade must start from the volume
    // in force: halfway down from 0.8 gives 0.4, where a fade from 1 would give 0.5.
    source->SetVolume(0.8f);
    player->SmoothPause();
    TestHarness::StepSeconds(0.25f, 0.01f);
    EXPECT_NEAR(source->Volume(), 0.4f, 0.02f);
    EXPECT_TRUE(source->IsPlaying());
    // Together with the first 0.25 s this makes 0.51 s, just past a half-second fade, so the
    // source must now be paused and no longer merely quiet.
    TestHarness::StepSeconds(0.26f, 0.01f);
    EXPECT_TRUE(source->IsPaused());
    EXPECT_FALSE(player->IsPlaying());

    // A finished fade leaves the volume down, so Play has to restore it. It goes to full volume,
    // not back to the 0.8 set by hand.
    player->Play();
    EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
    EXPECT_TRUE(source->IsPlaying());
    player->SmoothPause();
    TestHarness::StepSeconds(0.1f, 0.01f);
    player->Play();
    // The fade was cut off after 0.1 s. A full second is longer than the whole fade, so one still
    // running would have lowered the volume and paused the source by now.
    TestHarness::StepSeconds(1.0f, 0.01f);
    EXPECT_FLOAT_EQ(source->Volume(), 1.0f) << "Play ends the fade";
    EXPECT_TRUE(source->IsPlaying());

    player->SetEnabled(false);
    EXPECT_TRUE(source->IsPaused());
}

// Play starts the loop over: from a running loop, and from a paused one (no resuming mid-loop).
TEST_F(LoopAndMusicTest, PlayStartsTheSourceFromItsStart) {
    Sounds::LoopSoundPlayer* player = MakeLoopPlayer();
    Engine::AudioSource* source = player->Source();
    player->Play();
    // Stays below the clip's 0.5 s, so the loop has not wrapped and the position equals the time
    // played.
    TestHarness::StepSeconds(0.2f, 0.05f);
    ASSERT_NEAR(source->Time(), 0.2f, 0.01f);
    player->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.0f, 0.001f);

    TestHarness::StepSeconds(0.15f, 0.05f);
    player->Pause();
    ASSERT_TRUE(source->IsPaused());
    // Makes sure the pause happened mid-loop; with a position already near zero, the restart check
    // below would prove nothing.
    ASSERT_GT(source->Time(), 0.1f);
    player->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.0f, 0.001f);
    EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
}

// Two rows for one scene are legal at load. The lookup goes by scene id and takes the earlier row,
// so Main gives TrackA although TrackB is listed for it too, and an id with no row gives null.
TEST_F(LoopAndMusicTest, FirstEntryForASceneWins) {
    Event("TrackA", R"("Clips": ["tone_a"], "_isLooping": true)");
    Event("TrackB", R"("Clips": ["tone_b"], "_isLooping": true)");
    std::filesystem::create_directories(root / "audio/MusicPlayer");
    Write("audio/MusicPlayer/MusicPlayerSettings.json", R"({"type": "MusicSettings", "TrackFadeoutTime": 0.5,
        "MusicSceneList": [{"SceneId": "Main", "MusicTrack": "events/TrackA.json"},
                           {"SceneId": "Main", "MusicTrack": "events/TrackB.json"},
                           {"SceneId": "Level1", "MusicTrack": "events/TrackB.json"}]})");
    // The file written above must sit exactly where ResourceFile places ResourcePath, or this load
    // fails.
    const auto loaded = Engine::Data::AssetDatabase::Load<Sounds::MusicSettings>(
        Sounds::MusicSettings::ResourceFile(Sounds::MusicSettings::ResourcePath));
    ASSERT_TRUE(loaded) << loaded.Error();
    const Sounds::MusicSettings* settings = loaded.Value();
    EXPECT_EQ(settings->GetAudioForCurrentScene("Main")->Path(), "events/TrackA.json");
    EXPECT_EQ(settings->GetAudioForCurrentScene("Level1")->Path(), "events/TrackB.json");
    EXPECT_EQ(settings->GetAudioForCurrentScene("Nowhere"), nullptr);
}

TEST_F(LoopAndMusicTest, MusicPlayerCrossFadesToEachLoadedScenesTrack) {
    // Equal minimum and maximum leave a single possible volume, which lets the test expect exactly
    // 0.6 later.
    Event("TrackA", R"("Clips": ["tone_a"], "_isLooping": true, "_audioMixerGroup": "Music",
        "Volume": {"MinValue": 0.6, "MaxValue": 0.6})");
    Event("TrackB", R"("Clips": ["tone_b"], "_isLooping": true, "_audioMixerGroup": "Music")");
    std::filesystem::create_directories(root / "audio/MusicPlayer");
    Write("audio/MusicPlayer/MusicPlayerSettings.json", R"({"type": "MusicSettings", "TrackFadeoutTime": 0.5,
        "MusicSceneList": [{"SceneId": "Main", "MusicTrack": "events/TrackA.json"},
                           {"SceneId": "Level1", "MusicTrack": "events/TrackB.json"}]})");
    TestHarness::LoadSceneJson(R"({"objects": [{"name": "Music", "components": [{"type": "MusicPlayer"}]}]})",
                               "Main");
    auto* music =
        Engine::SceneManager::GetSceneByName("Main")->Find("Music")->GetComponent<Sounds::MusicPlayer>();
    ASSERT_NE(music, nullptr);
    // Longer than the 0.5 s fade time, so the first track has reached its own volume before it is
    // measured.
    TestHarness::StepSeconds(0.6f);
    ASSERT_NE(music->CurrentTrack(), nullptr);
    EXPECT_EQ(music->CurrentTrack()->Path(), "events/TrackA.json");
    // Kept because CurrentSource moves on to another source at the next track, while this one is
    // still fading out.
    Engine::AudioSource* first = music->CurrentSource();
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_NEAR(first->Volume(), 0.6f, 0.001f);
    EXPECT_EQ(first->OutputMixerGroup(), Engine::Audio::AudioScene::System().FindMixerGroup("Music"));

    // A scene without a track leaves the music alone.
    TestHarness::LoadSceneJson(R"({"objects": []})", "Helper");
    EXPECT_EQ(music->CurrentTrack()->Path(), "events/TrackA.json");

    // The current track changes during the load itself, before any step; only the volumes need
    // time.
    TestHarness::LoadSceneJson(R"({"objects": []})", "Level1");
    EXPECT_EQ(music->CurrentTrack()->Path(), "events/TrackB.json");
    Engine::AudioSource* second = music->CurrentSource();
    TestHarness::StepSeconds(0.25f);
    // Halfway through the 0.5 s fade the old track is at half of 0.6, which is 0.3, while the new
    // one has climbed to about half of full volume. Both sources sound at once during the change.
    EXPECT_NEAR(first->Volume(), 0.3f, 0.03f);
    EXPECT_GT(second->Volume(), 0.4f);
    EXPECT_LT(second->Volume(), 0.6f);
    // Brings the total to 0.55 s, past the end of the fade, so the old source has stopped and the
    // new one is near full volume.
    TestHarness::StepSeconds(0.3f);
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_GE(second->Volume(), 0.95f);
}

TEST_F(LoopAndMusicTest, AuthoredEventsAndMusicLoadOverTheGeneratedSounds) {
    TestHarness::ResetWorld();
    // From here data comes from the game's own assets. The fixture's root member still names the
    // temporary folder, so TearDown deletes only that.
    Engine::Data::AssetDatabase::SetRoot(SH_GAME_ASSETS);
    Engine::Data::AssetDatabase::SetGeneratedRoot(SH_GENERATED_ASSETS_DIR);
    // Covers the files directly in the folder, and each must load as a SimpleAudioEvent, so a file
    // of another kind placed there fails the test.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(SH_GAME_ASSETS) / "audio/events")) {
        const auto ae = Engine::Data::AssetDatabase::Load<Audio::Events::SimpleAudioEvent>(
            "audio/events/" + entry.path().filename().string());
        ASSERT_TRUE(ae) << ae.Error();
        EXPECT_GT(ae.Value()->TotalLength(), 0.05f) << entry.path();
    }
    const auto loaded = Engine::Data::AssetDatabase::Load<Sounds::MusicSettings>(
        Sounds::MusicSettings::ResourceFile(Sounds::MusicSettings::ResourcePath));
    ASSERT_TRUE(loaded) << loaded.Error();
    const Sounds::MusicSettings* settings = loaded.Value();
    // Keyed by the shipped scenes' own names: the main scene and every level scene of the list.
    ASSERT_NE(settings->GetAudioForCurrentScene("main"), nullptr);
    for (const char* level : {"level_01", "level_02", "level_03"}) {
        const Audio::AudioEvent* track = settings->GetAudioForCurrentScene(level);
        ASSERT_NE(track, nullptr) << level;
        EXPECT_TRUE(track->IsLooping()) << level;
        // Ties the scene id in the music settings to a real scene file, so a level renamed in only
        // one of the two places is caught here.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(SH_GAME_ASSETS) / "scenes" /
                                            (std::string(level) + ".json")));
    }
}

} // namespace
