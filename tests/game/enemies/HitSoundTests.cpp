// Hit sounds through the real audio layer and the auto pooler: each play takes one sound object.
#include "engine/audio/AudioScene.h"
#include "engine/audio/Registration.h"
#include "game/audio/Registration.h"
#include "game/pooling/AutoPooler.h"
#include "game/pooling/GenericPool.h"
#include "game/pooling/PoolingExt.h"
#include "tests/game/enemies/EnemyFixture.h"
#include "tests/support/WavFile.h"

#include <cmath>
#include <filesystem>
#include <vector>

using namespace EnemyTest;
using Data::ElementType;

namespace {

class HitSoundTests : public EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        // The audio scene is shut down and installed again so that it runs with the settings
        // below, which open no sound device.
        Engine::Audio::AudioScene::Shutdown();
        Engine::Audio::AudioSceneSettings settings;
        settings.OpenDevice = false;
        TestHarness::InstallService(Engine::Audio::AudioScene::Install, settings);
        Engine::Audio::RegisterTypes();
        Audio::RegisterTypes();
        // 11025 samples at 22050 per second make half a second of mono sound. A step of 0.06
        // radians per sample gives a tone of about 210 Hz.
        std::vector<std::int16_t> tone(11025);
        for (std::size_t i = 0; i < tone.size(); ++i) {
            tone[i] = static_cast<std::int16_t>(8000.0f * std::sin(static_cast<float>(i) * 0.06f));
        }
        Testing::WriteWav(_root.Path() / "sounds/tone.wav", tone, 1, 22050);
        std::filesystem::copy_file(std::filesystem::path(SH_GAME_ASSETS) / "audio/AudioObject.json",
                                   _root.Path() / "templates/AudioObject.json");
        _root.Write("events/Hit.json", R"({"type": "SimpleAudioEvent", "Clips": ["tone"]})");
        _root.Write("events/Voice.json", R"({"type": "SimpleAudioEvent", "Clips": ["tone"]})");
    }
    void TearDown() override {
        // The enemy and its sounds go first, while the audio scene they play in still exists.
        EnemyFixture::TearDown();
        Engine::Audio::AudioScene::Shutdown();
    }
    // Sound objects handed out; none goes back, as the pooler never sweeps here.
    static int SoundsPlayed() {
        const Pooling::AutoPooler* pooler = Pooling::PoolingExt::GetAutoPooler();
        // A missing pooler or a missing pool counts as no sounds.
        Pooling::GenericPool* pool =
            pooler != nullptr ? pooler->FindPool(pooler->AudioObjectPrefab) : nullptr;
        return pool != nullptr ? static_cast<int>(pool->InUseElements().Count()) : 0;
    }
};

TEST_F(HitSoundTests, HitsCloserThanTheIntervalPlayTheirSoundsOnce) {
    // The sweep interval of 1000 is far longer than the test, so the number of sounds in use only
    // grows and serves as a count of plays.
    LoadEnemy({.EnemyFields = R"(, "_hitSound": "events/Hit.json", "_hitVoiceSound": "events/Voice.json")"},
              R"(, {"name": "Sounds", "components": [{"type": "AutoPooler",
                  "AudioObjectPrefab": "templates/AudioObject.json", "MoveBackToPoolEachX": 1000}]})");
    TestHarness::Step(1);
    E().TakeDamage(1.0f, ElementType::Other); // the first hit always sounds, hit and voice
    EXPECT_EQ(SoundsPlayed(), 2);
    TestHarness::StepSeconds(0.3f);
    E().TakeDamage(1.0f, ElementType::Other);
    EXPECT_EQ(SoundsPlayed(), 2);
    TestHarness::StepSeconds(0.3f); // 0.6 s after the first
    // The silent hit at 0.3 s must not have restarted the interval: measured from it, this one
    // would be just as early and stay silent.
    E().TakeDamage(1.0f, ElementType::Other);
    EXPECT_EQ(SoundsPlayed(), 4);
    // The sounds at 0.6 s do restart it, so a hit at the same moment adds nothing.
    E().TakeDamage(1.0f, ElementType::Other);
    EXPECT_EQ(SoundsPlayed(), 4);
}

} // namespace
