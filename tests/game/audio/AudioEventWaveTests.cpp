// What sound events sound like, recorded through OpenAL Soft's wave backend. OpenAL reads its
// configuration once per process, so this binary points it at a recording before any OpenAL call.
// The backend writes in real time: each frame here sleeps for the game time it steps.
#include "engine/audio/Listener.h"
#include "engine/core/World.h"
#include "game/audio/AudioEventExt.h"
#include "game/audio/LoopSoundPlayer.h"
#include "tests/engine/audio/WavFile.h"
#include "tests/game/audio/AudioFixture.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {
using namespace AudioTest;
using namespace std::chrono_literals;

constexpr int Rate = 44100;
constexpr float Silence = 1.0f / 256.0f;

const std::string& RecordingPath() {
    static const std::string path = [] {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("sh_audio_events_wave_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        // Gone at exit: every run of the binary makes a folder of its own.
        static const struct Cleanup {
            std::filesystem::path Dir;
            ~Cleanup() {
                std::error_code ignored;
                std::filesystem::remove_all(Dir, ignored);
            }
        } cleanup{dir};
        const std::string conf = (dir / "alsoft.conf").string();
        const std::string wav = (dir / "out.wav").string();
        std::ofstream(conf) << "[general]\ndrivers=wave\ndither=false\nchannels=stereo\nsample-type=int16\n"
                            << "frequency=44100\n[wave]\nfile=" << wav << "\n";
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1); // the test environment asks for null
        return wav;
    }();
    return path;
}
const bool g_configured = !RecordingPath().empty();

class EventRecording : public AudioFixture {
protected:
    bool OpenDevice() const override { return true; }
    int ToneRateHz() const override { return Rate; }

    void SetUp() override {
        ASSERT_TRUE(g_configured);
        Engine::Audio::Listener::SetMasterVolume(1.0f);
        AudioFixture::SetUp();
        ASSERT_TRUE(Engine::Audio::AudioScene::System().HasDevice()) << "the wave backend did not open";
        LoadPoolerScene(10.0f);
    }
    void TearDown() override {
        Engine::Audio::Listener::SetMasterVolume(1.0f);
        AudioFixture::TearDown();
        Engine::Audio::AudioScene::Shutdown();
    }

    // Real-time frames of 10 ms.
    // The device records in wall time, so game time follows the wall clock here: frames step by
    // the time that really passed, and a loaded machine only makes them coarser, not longer.
    void Run(float seconds) {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        Clock::time_point last = start;
        float stepped = 0.0f;
        while (stepped < seconds) {
            std::this_thread::sleep_for(10ms);
            const Clock::time_point now = Clock::now();
            const float dt = std::min(std::chrono::duration<float>(now - last).count(), seconds - stepped);
            last = now;
            stepped += dt;
            TestHarness::Step(1, dt);
        }
    }
    // Closing the device finishes the file.
    Recording Finish() {
        TestHarness::ResetWorld();
        Engine::Audio::AudioScene::Shutdown();
        return ReadWav(RecordingPath());
    }
};

TEST_F(EventRecording, PlayedEventIsHeardForItsClipsLengthAfterItsDelay) {
    const auto* ae = Event("Late", R"("Clips": ["tone_short"], "_delayBeforePlaying": 0.3,
        "Volume": {"MinValue": 1, "MaxValue": 1})");
    ASSERT_NE(Audio::AudioEventExt::PoolPlay(ae), nullptr);
    Run(0.9f);
    const Recording rec = Finish();
    ASSERT_EQ(rec.SampleRate, Rate);
    const Span span = LoudSpan(rec, Silence);
    ASSERT_GE(span.First, 0) << "nothing was heard";
    // The file starts when the device opens, before the play: the sound starts no earlier than the
    // delay, give or take the mixer's lead of up to a period (a few hundredths of a second).
    EXPECT_GE(span.First, static_cast<int>(0.26f * Rate));
    EXPECT_NEAR(span.Last - span.First + 1, 0.25f * Rate, 0.01f * Rate);
}

TEST_F(EventRecording, MasterVolumeZeroIsSilent) {
    Engine::Audio::Listener::SetMasterVolume(0.0f);
    ASSERT_NE(Audio::AudioEventExt::PoolPlay(Event("Loud", R"("Clips": ["tone_short"])")), nullptr);
    Run(0.4f);
    const Recording rec = Finish();
    ASSERT_GT(rec.Frames(), 0);
    EXPECT_EQ(LoudSpan(rec, 0.0f).First, -1) << "some sound got through";
}

TEST_F(EventRecording, SmoothPauseFadesTheLoopToSilence) {
    Engine::GameObject* object = Engine::GameObject::Create("Hand");
    auto* source = object->AddComponent<Engine::AudioSource>();
    source->SetClip(Engine::Audio::AudioScene::System().FindClip("tone_a"));
    source->SetLoop(true);
    auto* player = object->AddComponent<Sounds::LoopSoundPlayer>();
    player->Play();
    Run(0.3f);
    player->SmoothPause();
    Run(0.8f);
    EXPECT_TRUE(source->IsPaused());
    const Recording rec = Finish();
    const Span span = LoudSpan(rec, Silence);
    ASSERT_GE(span.First, 0);
    // Full level for 0.3 s, then a linear fade of 0.5 s: the heard span is about 0.8 s long.
    EXPECT_NEAR(span.Last - span.First + 1, 0.8f * Rate, 0.05f * Rate);
    // Real frames run a little longer than the game time they step, so positions are read as parts
    // of the heard span: 3/8 at full level, then the fade.
    const float length = static_cast<float>(span.Last - span.First + 1);
    const auto peak = [&](float from, float to) {
        float level = 0.0f;
        for (int f = span.First + static_cast<int>(from * length);
             f < span.First + static_cast<int>(to * length); ++f) {
            level = std::max(level, std::fabs(rec.Samples[static_cast<std::size_t>(f * rec.Channels)]));
        }
        return level;
    };
    const float full = peak(0.05f, 0.3f);
    ASSERT_GT(full, 0.1f);
    EXPECT_NEAR(peak(0.68f, 0.695f) / full, 0.5f, 0.1f) << "halfway through the fade";
    EXPECT_LT(peak(0.93f, 0.945f) / full, 0.25f);
}

} // namespace
