#pragma once
// A main scene with an auto pooler handing out the game's sound-object template, and sound events
// written to a temporary asset root over tone clips made in memory.
#include "engine/audio/AudioScene.h"
#include "engine/audio/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetDatabase.h"
#include "game/audio/AudioObject.h"
#include "game/audio/Registration.h"
#include "game/audio/SimpleAudioEvent.h"
#include "game/pooling/AutoPooler.h"
#include "game/pooling/PoolingExt.h"
#include "game/pooling/Registration.h"
#include "tests/support/GameHarness.h"
#include "tests/support/WavFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace AudioTest {

constexpr int ToneRate = 22050;

// A tone clip both in the audio system and as "sounds/<name>.wav" under `root`, where data finds it.
inline Engine::Audio::ClipHandle MakeTone(const std::filesystem::path& root, const std::string& name,
                                          float seconds, float amplitude = 0.5f, int rate = ToneRate) {
    // Length times rate gives the sample count: 0.5 s at 22050 Hz is 11025 samples.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The sine advances 0.0627 radians per sample, about 100 samples a cycle, so the pitch
        // follows the rate: roughly 220 Hz at 22050 and 440 Hz at 44100. The starting phase makes
        // the first sample about 1023 at amplitude 0.5 instead of zero, so the tone is above
        // silence from its very start.
        samples[i] = static_cast<std::int16_t>(amplitude * 32767.0f *
                                               std::sin(0.0625f + static_cast<float>(i) * 0.0627f));
    }
    Testing::WriteWav(root / "sounds" / (name + ".wav"), samples, 1, rate);
    return Engine::Audio::AudioScene::System().CreateClip(name, samples, 1, rate).Value();
}

class AudioFixture : public testing::Test {
protected:
    // Before the scene: the device choice of the binary.
    virtual bool OpenDevice() const { return false; }
    // Sets the rate of every tone SetUp makes; durations in seconds stay the same whatever the
    // rate.
    virtual int ToneRateHz() const { return ToneRate; }

    void SetUp() override {
        TestHarness::ResetGame();
        Engine::Audio::AudioScene::Shutdown();
        Engine::Audio::AudioSceneSettings settings;
        settings.OpenDevice = OpenDevice();
        TestHarness::InstallService(Engine::Audio::AudioScene::Install, settings);
        Engine::Audio::RegisterTypes();
        Pooling::RegisterTypes();
        Audio::RegisterTypes();
        Audio::AudioObject::TimeScale = 1.0f;
        // A table row's name holds a '/': one folder per row, none nested, so TearDown leaves nothing.
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        root = std::filesystem::temp_directory_path() / ("audio_" + std::to_string(getpid()) + "_" + name);
        const int rate = ToneRateHz();
        MakeTone(root, "tone_a", 0.5f, 0.5f, rate);
        MakeTone(root, "tone_b", 0.5f, 0.5f, rate);
        MakeTone(root, "tone_c", 0.5f, 0.5f, rate);
        MakeTone(root, "tone_short", 0.25f, 0.5f, rate);
        std::filesystem::create_directories(root / "templates");
        std::filesystem::create_directories(root / "events");
        // The game's own sound-object template.
        std::filesystem::copy_file(std::filesystem::path(SH_GAME_ASSETS) / "audio/AudioObject.json",
                                   root / "templates/AudioObject.json");
        Engine::Data::AssetDatabase::SetRoot(root.string());
    }
    void TearDown() override {
        Audio::AudioObject::TimeScale = 1.0f;
        TestHarness::ResetWorld();
        std::filesystem::remove_all(root);
    }

    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // load follows. The folder must already exist.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }

    // The fields are the inside of a JSON object, without braces, and must not be empty because a
    // comma precedes them. A load error fails the test and returns null, so a caller that goes on
    // must expect null.
    const Audio::Events::SimpleAudioEvent* Event(const std::string& name, const std::string& fields) {
        Write("events/" + name + ".json", R"({"type": "SimpleAudioEvent", )" + fields + "}");
        const auto ae =
            Engine::Data::AssetDatabase::Load<Audio::Events::SimpleAudioEvent>("events/" + name + ".json");
        EXPECT_TRUE(ae) << ae.Error();
        return ae ? ae.Value() : nullptr;
    }

    // The main scene's auto pooler; sweeps every `sweepEvery` seconds of physics time.
    void LoadPoolerScene(float sweepEvery = 0.1f) {
        TestHarness::LoadSceneJson(R"({"objects": [{"name": "Pools", "components": [{"type": "AutoPooler",
            "AudioObjectPrefab": "templates/AudioObject.json", "MoveBackToPoolEachX": )" +
                                       std::to_string(sweepEvery) + "}]}]}",
                                   "Main");
        TestHarness::Step(1); // the pooler starts its sweep
    }

    // Gives 0 when there is no pooler or no pool for the template yet, so a zero alone doesn't
    // prove that an object was returned.
    int InUse() const {
        const Pooling::AutoPooler* pooler = Pooling::PoolingExt::GetAutoPooler();
        Pooling::GenericPool* pool =
            pooler != nullptr ? pooler->FindPool(pooler->AudioObjectPrefab) : nullptr;
        return pool != nullptr ? pool->InUseElements().Count() : 0;
    }

    std::filesystem::path root;
};

} // namespace AudioTest
