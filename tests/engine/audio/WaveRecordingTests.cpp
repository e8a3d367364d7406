// Listening to what the audio system plays, through OpenAL Soft's wave backend. OpenAL reads its
// configuration once per process, so this binary points it at a recording before any OpenAL call.
// The backend writes in real time, so these tests wait for what they play.
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Listener.h"
#include "tests/engine/audio/WavFile.h"
#include "tests/support/TestLog.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {
using namespace Engine::Audio;
using namespace std::chrono_literals;

const std::string& RecordingPath() {
    static const std::string path = [] {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("sh_audio_wave_" + std::to_string(getpid()));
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
        std::ofstream(conf)
            << "[general]\ndrivers=wave\ndither=false\nchannels=stereo\nsample-type=int16\nfrequency=44100\n"
            << "[wave]\nfile=" << wav << "\n";
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1); // the test environment asks for null
        return wav;
    }();
    return path;
}
// Before main: nothing may touch OpenAL with the null setting first.
const bool g_configured = !RecordingPath().empty();

constexpr float Silence = 1.0f / 256.0f;
constexpr int Rate = 44100;

std::vector<std::int16_t> Tone(float seconds, float amplitude = 0.5f) {
    const int frames = static_cast<int>(seconds * Rate);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        // A frequency that doesn't cross zero at the ends is fine: we look for the loud span.
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(
            amplitude * 32767.0f * std::sin(0.0625f + static_cast<float>(i) * 0.0627f));
    }
    return samples;
}

class WaveRecording : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(g_configured);
        Listener::SetMasterVolume(1.0f);
        audio = std::make_unique<AudioSystem>(def);
        ASSERT_TRUE(audio->HasDevice()) << "the wave backend did not open";
    }
    void TearDown() override { Listener::SetMasterVolume(1.0f); }

    SourceHandle Source(ClipHandle clip) {
        const SourceHandle source = audio->CreateSource();
        audio->SetClip(source, clip);
        return source;
    }
    void WaitWhilePlaying(SourceHandle source) {
        for (int i = 0; i < 300 && audio->IsPlaying(source); ++i) {
            std::this_thread::sleep_for(10ms);
            audio->Update(0.01f);
        }
        EXPECT_FALSE(audio->IsPlaying(source)) << "never finished";
        std::this_thread::sleep_for(50ms); // let the mixer write past the end
    }
    // Closing the device finishes the file.
    AudioTest::Recording Finish() {
        audio.reset();
        return AudioTest::ReadWav(RecordingPath());
    }

    AudioSystemDef def;
    std::unique_ptr<AudioSystem> audio;
};

TEST_F(WaveRecording, PlayedClipIsHeardForItsLength) {
    EXPECT_EQ(audio->DeviceName(), "Wave File Writer");
    const ClipHandle clip = audio->CreateClip("tone", Tone(0.25f), 1, Rate).Value();
    const SourceHandle source = Source(clip);
    audio->Play(source);
    EXPECT_TRUE(audio->HasVoice(source));
    WaitWhilePlaying(source);

    const AudioTest::Recording rec = Finish();
    ASSERT_EQ(rec.SampleRate, Rate);
    const AudioTest::Span span = AudioTest::LoudSpan(rec, Silence);
    ASSERT_GE(span.First, 0) << "nothing was heard";
    EXPECT_NEAR(span.Last - span.First + 1, 0.25f * Rate, 0.005f * Rate);
}

TEST_F(WaveRecording, PitchZeroHoldsTheSoundBack) {
    // What a delayed sound event does: start the source at pitch 0, give it its pitch later.
    const ClipHandle clip = audio->CreateClip("tone", Tone(0.2f), 1, Rate).Value();
    const SourceHandle source = Source(clip);
    audio->SetPitch(source, 0.0f);
    audio->Play(source);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(audio->IsPlaying(source));
    audio->SetPitch(source, 1.0f);
    WaitWhilePlaying(source);

    const AudioTest::Recording rec = Finish();
    const AudioTest::Span span = AudioTest::LoudSpan(rec, Silence);
    ASSERT_GE(span.First, 0) << "nothing was heard";
    // The file starts when the device opens, before Play, so the sound starts no earlier than the hold.
    EXPECT_GE(span.First, static_cast<int>(0.25f * Rate));
    EXPECT_NEAR(span.Last - span.First + 1, 0.2f * Rate, 0.005f * Rate);
}

struct MuteCase {
    const char* Name;
    std::function<void(AudioSystem&, SourceHandle)> Mute;
};

class WaveMuting : public WaveRecording, public ::testing::WithParamInterface<MuteCase> {};

TEST_P(WaveMuting, MutedSoundIsSilent) {
    const ClipHandle clip = audio->CreateClip("tone", Tone(0.15f, 0.9f), 1, Rate).Value();
    const SourceHandle source = Source(clip);
    audio->SetMixerGroup(source, audio->FindMixerGroup("Effects"));
    GetParam().Mute(*audio, source);
    audio->Play(source);
    WaitWhilePlaying(source);
    const AudioTest::Recording rec = Finish();
    ASSERT_GT(rec.Frames(), 0);
    EXPECT_EQ(AudioTest::LoudSpan(rec, 0.0f).First, -1) << "some sound got through";
}

INSTANTIATE_TEST_SUITE_P(
    Volumes, WaveMuting,
    ::testing::Values(
        MuteCase{"MasterBeforePlay", [](AudioSystem&, SourceHandle) { Listener::SetMasterVolume(0.0f); }},
        MuteCase{"Group", [](AudioSystem& audio,
                             SourceHandle) { audio.SetGroupVolume(audio.FindMixerGroup("Effects"), 0.0f); }},
        MuteCase{"Source", [](AudioSystem& audio, SourceHandle s) { audio.SetVolume(s, 0.0f); }}),
    [](const ::testing::TestParamInfo<MuteCase>& param) { return std::string(param.param.Name); });

TEST_F(WaveRecording, GroupVolumeScalesTheLevel) {
    const ClipHandle clip = audio->CreateClip("tone", Tone(0.2f, 0.8f), 1, Rate).Value();
    const SourceHandle source = Source(clip);
    const MixerGroup music = audio->FindMixerGroup("Music");
    audio->SetMixerGroup(source, music);
    audio->Play(source);
    WaitWhilePlaying(source);
    audio->SetGroupVolume(music, 0.5f);
    audio->Play(source);
    WaitWhilePlaying(source);

    // Two bursts with silence between: the second at half the level of the first.
    const AudioTest::Recording rec = Finish();
    float peaks[2] = {0.0f, 0.0f};
    int burst = -1;
    int quiet = Rate;
    for (int frame = 0; frame < rec.Frames(); ++frame) {
        const float level = std::fabs(rec.Samples[static_cast<std::size_t>(frame * rec.Channels)]);
        quiet = level > Silence ? 0 : quiet + 1;
        if (level > Silence) {
            if (burst < 0) {
                burst = 0;
            }
            peaks[burst] = std::max(peaks[burst], level);
        } else if (quiet == 500 && burst == 0) { // a long silence ends the first burst
            burst = 1;
        }
    }
    ASSERT_GT(peaks[0], 0.1f);
    EXPECT_NEAR(peaks[1] / peaks[0], 0.5f, 0.03f);
}

class WaveVoices : public WaveRecording {
protected:
    WaveVoices() { def.MaxVoices = 2; }
};

TEST_F(WaveVoices, LeastImportantVoiceGivesWayAndComesBack) {
    ASSERT_EQ(audio->VoiceCount(), 2);
    const ClipHandle clip = audio->CreateClip("tone", Tone(0.5f), 1, Rate).Value();
    const auto looping = [&](int priority) {
        const SourceHandle s = Source(clip);
        audio->SetLoop(s, true);
        audio->SetPriority(s, priority);
        audio->Play(s);
        return s;
    };
    const SourceHandle background = looping(200);
    const SourceHandle important = looping(10);
    const SourceHandle middle = looping(50);
    EXPECT_FALSE(audio->HasVoice(background));
    EXPECT_TRUE(audio->HasVoice(important));
    EXPECT_TRUE(audio->HasVoice(middle));
    EXPECT_TRUE(audio->IsPlaying(background)) << "a source without a voice still plays";

    // Nothing less important than every voice takes one.
    const SourceHandle trivial = looping(255);
    EXPECT_FALSE(audio->HasVoice(trivial));
    EXPECT_TRUE(audio->IsPlaying(trivial));

    // A voice that frees up goes to the most important waiting source.
    audio->Stop(important);
    audio->Update(0.01f);
    EXPECT_TRUE(audio->HasVoice(background));
    EXPECT_FALSE(audio->HasVoice(trivial));
    EXPECT_EQ(audio->VoicesInUse(), 2);
}

TEST_F(WaveRecording, PositionFollowsTheVoice) {
    const ClipHandle clip = audio->CreateClip("tone", Tone(1.0f), 1, Rate).Value();
    const SourceHandle source = Source(clip);
    audio->SetSamplePosition(source, Rate / 2);
    audio->Play(source);
    std::this_thread::sleep_for(100ms);
    const float t = audio->Time(source);
    EXPECT_GE(t, 0.5f);
    EXPECT_LT(t, 0.95f);
    audio->Pause(source);
    const int paused = audio->SamplePosition(source);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(audio->SamplePosition(source), paused);
    audio->Stop(source);
    EXPECT_EQ(audio->SamplePosition(source), 0);
}

} // namespace
