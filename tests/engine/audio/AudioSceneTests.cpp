// The audio scene and its components without a device: sources run on the virtual clock that
// the frame's game time advances.
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipAsset.h"
#include "engine/audio/Registration.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "tests/support/Harness.h"
#include "tests/support/TempAssetRoot.h"
#include "tests/support/TestLog.h"
#include "tests/support/WavFile.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {
using namespace Engine;
using Engine::Audio::AudioScene;

// The fixture's tone is mono at this rate, so sample positions and seconds convert by 22050: its
// half second is 11025 samples.
constexpr int Rate = 22050;

// The length is cut to whole samples. The sine moves 0.1 rad per sample and peaks at 8000, well
// inside the 16-bit range, so the cast can't overflow.
std::vector<std::int16_t> Tone(float seconds) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * Rate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(8000.0f * std::sin(static_cast<float>(i) * 0.1f));
    }
    return samples;
}

class AudioSceneTest : public testing::Test {
protected:
    void SetUp() override {
        TestHarness::ResetWorld();
        AudioScene::Shutdown(); // a fresh system: clips of earlier tests gone
        Audio::AudioSceneSettings settings;
        // Without a device, the clip's progress depends on the stepped frames alone and not on
        // real time.
        settings.OpenDevice = false;
        TestHarness::InstallService(AudioScene::Install, settings);
        Audio::RegisterTypes();
        // In the system already, and as a file for the data that names it.
        const std::vector<std::int16_t> samples = Tone(0.5f);
        // The clip and the file share name and samples. Sources made in code use this handle, and
        // scene data that says "tone_half" must resolve to the same handle, which the scene data
        // test compares.
        clip = AudioScene::System().CreateClip("tone_half", samples, 1, Rate).Value();
        Testing::WriteWav(assets.Path() / "sounds/tone_half.wav", samples, 1, Rate);
    }
    void TearDown() override {
        TestHarness::ResetWorld();
        Data::AssetDatabase::Reset();
    }

    // Gives back a stopped source that has its clip; the test calls Play itself. The object
    // belongs to the world, so the pointer dies with ResetWorld or the object's destruction.
    AudioSource* MakeSource(const char* name = "Speaker") {
        GameObject* object = GameObject::Create(name);
        AudioSource* source = object->AddComponent<AudioSource>();
        source->SetClip(clip);
        return source;
    }

    // As a member it's built before SetUp, which writes into it, and outlives TearDown, which
    // resets the asset database first.
    Testing::TempAssetRoot assets{"sh_audio_scene"};
    Audio::ClipHandle clip;
};

TEST_F(AudioSceneTest, NoDeviceStillPlaysForTheClipsLengthInGameTime) {
    EXPECT_FALSE(AudioScene::System().HasDevice());
    AudioSource* source = MakeSource();
    source->Play();
    // Nine frames of 0.05 s leave 0.05 s of the 0.5 s clip. The next two frames pass the end by a
    // whole frame, so rounding in the summed steps can't change either result.
    TestHarness::StepSeconds(0.45f, 0.05f);
    EXPECT_TRUE(source->IsPlaying());
    TestHarness::StepSeconds(0.1f, 0.05f);
    EXPECT_FALSE(source->IsPlaying());

    // Pitch 0 holds it; pause keeps the place.
    source->SetPitch(0.0f);
    source->Play();
    // A second is twice the clip's length, so at any normal pitch the source would have finished.
    // At pitch 0 it stays at sample 0 and still counts as playing.
    TestHarness::StepSeconds(1.0f, 0.05f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->TimeSamples(), 0);
    source->SetPitch(1.0f);
    TestHarness::StepSeconds(0.2f, 0.05f);
    source->Pause();
    // The place is read after the pause and compared with itself later, so the check doesn't
    // depend on how exactly 0.2 s was reached.
    const float paused = source->Time();
    TestHarness::StepSeconds(1.0f, 0.05f);
    EXPECT_TRUE(source->IsPaused());
    EXPECT_FLOAT_EQ(source->Time(), paused);
    source->Resume();
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSceneTest, SourceFollowsItsObjectAndListenerFollowsTheCamera) {
    AudioSource* source = MakeSource();
    source->SetSpatialBlend(1.0f);
    GameObject* camera = GameObject::Create("Main Camera");
    camera->AddComponent<AudioListener>();
    camera->GetTransform().SetPosition({0.0f, 2.0f, 5.0f});
    source->GetTransform().SetPosition({3.0f, 0.0f, -1.0f});
    // The transforms were only set so far. One frame has to run before the system's source and
    // listener are read. The two positions differ on the compared axes, so swapping source and
    // listener would show.
    TestHarness::Step(1);
    const Audio::AudioSystem& system = AudioScene::System();
    const glm::vec3 placed = system.Position(source->Handle());
    EXPECT_FLOAT_EQ(placed.x, 3.0f);
    EXPECT_FLOAT_EQ(placed.z, -1.0f);
    EXPECT_FLOAT_EQ(system.Listener().Position().y, 2.0f);
    EXPECT_FLOAT_EQ(system.Listener().Position().z, 5.0f);
}

TEST_F(AudioSceneTest, DisablingStopsAndDestroyingReleases) {
    AudioSource* source = MakeSource();
    // A looping source never reaches an end, so only the deactivation can explain that it stops.
    source->SetLoop(true);
    source->Play();
    const int inUse = AudioScene::System().SourcesInUse();
    source->Owner().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    // The object goes at once, without a frame in between. The source pointer is dead from here
    // on, which is why only the system's count is read afterwards.
    GameObject::DestroyImmediate(&source->Owner());
    EXPECT_EQ(AudioScene::System().SourcesInUse(), inUse - 1);
}

TEST_F(AudioSceneTest, ResetReleasesEverySourceAndTheReinstalledSceneRunsOncePerFrame) {
    for (int i = 0; i < 5; ++i) {
        MakeSource()->Play();
    }
    // An absolute count works here because SetUp began with a fresh system that held no sources.
    EXPECT_EQ(AudioScene::System().SourcesInUse(), 5);
    TestHarness::ResetWorld(); // installs the scene again
    EXPECT_EQ(AudioScene::System().SourcesInUse(), 0);
    EXPECT_TRUE(AudioScene::IsInstalled());

    // The clip handle still comes from SetUp, so this part also relies on the clip outliving the
    // world reset.
    AudioSource* source = MakeSource();
    source->Play();
    // Ten frames of 0.01 s make 0.1 s. A hook left over from the first install would advance the
    // source twice per frame and give 0.2 s, far outside the tolerance of about 44 samples.
    TestHarness::Step(10, 0.01f);
    EXPECT_NEAR(source->Time(), 0.1f, 0.002f) << "the frame hook runs once per frame";
}

// Stands outside the fixture because it needs an owner of its own that it can dispose of in the
// middle of the test.
TEST(AudioSceneOwner, TheFrameHookAndPauseSubscriptionEndWithTheirOwner) {
    TestHarness::ResetWorld();
    Audio::AudioSceneSettings settings;
    settings.OpenDevice = false;
    DisposableGroup owner;
    AudioScene::Install(owner, settings);
    EXPECT_TRUE(AudioScene::IsInstalled());
    owner.Dispose();
    EXPECT_FALSE(AudioScene::IsInstalled());
    Application::PauseChanged().Publish(true);
    EXPECT_FALSE(AudioScene::ApplicationPaused()) << "nobody listens to the pause any more";
    // The event is shared by the whole process, so the pause gets its matching resume before the
    // next test.
    Application::PauseChanged().Publish(false);
}

TEST_F(AudioSceneTest, ApplicationPausePausesAndResumesOnlyWhatWasPlaying) {
    AudioSource* playing = MakeSource("Playing");
    playing->SetLoop(true);
    playing->Play();
    // It has a clip but was never played. A resume that started every source, and not just those
    // the pause had halted, would set it playing.
    AudioSource* stopped = MakeSource("Stopped");
    Application::PauseChanged().Publish(true);
    EXPECT_TRUE(playing->IsPaused());
    TestHarness::Step(5);
    Application::PauseChanged().Publish(false);
    EXPECT_TRUE(playing->IsPlaying());
    EXPECT_FALSE(stopped->IsPlaying());
}

TEST_F(AudioSceneTest, SceneDataSetsTheSourceUpAndBadNamesFailTheLoad) {
    // Pitch 0 and the loop keep the source from finishing, so the playing check below depends only
    // on `_playOnAwake`, however many frames the load takes.
    TestHarness::LoadSceneJson(R"({"objects": [{"name": "Radio", "components": [{"type": "AudioSource",
        "_clip": "tone_half", "_volume": 0.5, "_pitch": 0, "_loop": true, "_priority": 10,
        "_spatialBlend": 1, "_outputAudioMixerGroup": "Music", "_playOnAwake": true}]}]})",
                               "Radio");
    AudioSource* source = SceneManager::GetSceneByName("Radio")->Find("Radio")->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    const Audio::AudioSystem& system = AudioScene::System();
    EXPECT_TRUE(source->IsPlaying());
    // Equal handles show that the name was resolved to the clip already in the system, without
    // making a second one from the file.
    EXPECT_EQ(system.Clip(source->Handle()), clip);
    EXPECT_FLOAT_EQ(system.Volume(source->Handle()), 0.5f);
    EXPECT_FLOAT_EQ(system.Pitch(source->Handle()), 0.0f);
    EXPECT_TRUE(system.Loop(source->Handle()));
    EXPECT_EQ(system.Priority(source->Handle()), 10);
    EXPECT_EQ(system.Group(source->Handle()), system.FindMixerGroup("Music"));

    // `Field` is a piece of JSON spliced into the component, and `Expect` is a part of the message
    // the load must give.
    struct BadCase {
        const char* Field;
        const char* Expect;
    };
    // The three cases are a well-formed name with no file behind it, a path where a plain name
    // belongs, and a mixer group that doesn't exist.
    for (const BadCase& bad : {BadCase{R"("_clip": "no_such_clip")",
                                       "clip 'no_such_clip' can't be loaded: sounds/no_such_clip.wav"},
                               BadCase{R"("_clip": "../secrets")", "not a clip name"},
                               BadCase{R"("_outputAudioMixerGroup": "Voices")", "Voices"}}) {
        // Each case loads into a scene of its own, so nothing left by one failed load reaches the
        // next.
        Scene scene("Bad");
        const Result<void> loaded =
            Data::LoadSceneText(std::string(R"({"objects": [{"name": "X", "components": [{"type":
            "AudioSource", )") + bad.Field +
                                    "}]}]}",
                                "bad.json", scene);
        EXPECT_FALSE(loaded) << bad.Field;
        const std::string& error = loaded.Error();
        EXPECT_NE(error.find(bad.Expect), std::string::npos) << error;
        EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    }
}

TEST_F(AudioSceneTest, AClipFileBecomesTheSystemsClipAndAgainForANewSystem) {
    std::vector<std::int16_t> stereo(2 * 1000);
    for (std::size_t i = 0; i < stereo.size(); ++i) {
        // Left samples rise from 1000 and right ones fall from -1001, so swapped or mixed channels
        // would show. Both branches become std::size_t, where negative values wrap; the cast to 16
        // bits brings them back, so i = 1 gives -1001.
        stereo[i] = static_cast<std::int16_t>(i % 2 == 0 ? 1000 + i : -1000 - static_cast<int>(i));
    }
    Testing::WriteWav(assets.Path() / "sounds/chime.wav", stereo, 2, 8000);
    assets.Write("sounds/noise.wav", "not a sound at all");

    const Result<const Audio::ClipAsset*> chime =
        Data::AssetDatabase::Load<Audio::ClipAsset>("sounds/chime.wav");
    ASSERT_TRUE(chime) << chime.Error();
    EXPECT_EQ(chime.Value()->Pcm.Samples, stereo);
    const Audio::ClipRef ref(chime.Value());
    // The first Get makes the system's clip, named after the file without folder and extension.
    // The second Get below must return the same handle and not a new clip.
    const Audio::ClipHandle first = ref.Get();
    ASSERT_FALSE(first.IsNone());
    EXPECT_EQ(AudioScene::System().Name(first), "chime");
    EXPECT_EQ(AudioScene::System().Info(first).Channels, 2);
    EXPECT_EQ(ref.Get(), first);

    // A remade system knows no clip of the old one: the reference makes its clip again.
    AudioScene::Shutdown();
    // The new handle is judged by validity and name, not against `first`, which belonged to the
    // system that is gone.
    const Audio::ClipHandle again = ref.Get();
    ASSERT_FALSE(again.IsNone());
    EXPECT_TRUE(AudioScene::System().IsValid(again));
    EXPECT_EQ(AudioScene::System().Name(again), "chime");

    const Result<const Audio::ClipAsset*> noise =
        Data::AssetDatabase::Load<Audio::ClipAsset>("sounds/noise.wav");
    ASSERT_FALSE(noise);
    EXPECT_NE(noise.Error().find("sounds/noise.wav"), std::string::npos) << noise.Error();
}

} // namespace
