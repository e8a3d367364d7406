// The audio system on OpenAL's null output (the test environment's ALSOFT_DRIVERS=null): silent,
// with sources running on game time.
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Listener.h"
#include "tests/engine/audio/WavFile.h"
#include "tests/support/TestLog.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {
using namespace Engine::Audio;

// The sine runs over the sample index, not the frame index, so with several channels the values
// within one frame differ slightly. The peak of 8000 stays well inside the 16-bit range, and the
// result holds frames * channels values, interleaved.
std::vector<std::int16_t> Tone(int frames, int channels = 1) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames * channels));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(8000.0 * std::sin(static_cast<double>(i) * 0.05));
    }
    return samples;
}

// GoogleTest builds a new fixture object for each test, so sources, volumes and clips from one
// test can't leak into the next. The clip's initializer calls into audio, so audio has to stay
// declared before it.
class SilentAudio : public ::testing::Test {
protected:
    AudioSystem audio;
    // At 1000 samples a second, one sample is one millisecond, which lets the tests turn game time
    // into positions by eye: 0.25 s is 250 samples.
    ClipHandle second = audio.CreateClip("second", Tone(1000), 1, 1000).Value(); // exactly 1 s

    // Hands back a source that has already started with default settings. Tests that need a loop
    // or a start sample in place before Play set their source up by hand instead.
    SourceHandle PlayingSource(ClipHandle clip) {
        const SourceHandle source = audio.CreateSource();
        audio.SetClip(source, clip);
        audio.Play(source);
        return source;
    }
};

TEST_F(SilentAudio, NullOutputRunsSilently) {
    EXPECT_FALSE(audio.HasDevice());
    EXPECT_EQ(audio.VoiceCount(), 0);
    // The fixture constructs audio before the test body runs, so the message must already be in
    // the log here.
    EXPECT_TRUE(TestLog::Capture().Contains(Engine::LogLevel::Info, "null output"));
}

TEST_F(SilentAudio, SourcePlaysForItsClipLengthInGameTime) {
    const SourceHandle source = PlayingSource(second);
    // Nine steps of 0.1 s reach 0.9 s of the 1 s clip. The last step is 0.11 s, giving 1.01 s, so
    // that the rounding error of summed floats can't decide whether the end was reached.
    for (int frame = 0; frame < 9; ++frame) {
        audio.Update(0.1f);
        EXPECT_TRUE(audio.IsPlaying(source)) << "after frame " << frame;
    }
    EXPECT_NEAR(audio.Time(source), 0.9f, 1e-3f);
    audio.Update(0.11f);
    EXPECT_FALSE(audio.IsPlaying(source));
    // A source that ran out is rewound to 0 rather than left at the clip's end.
    EXPECT_EQ(audio.SamplePosition(source), 0);
}

TEST_F(SilentAudio, PitchScalesProgressAndZeroHoldsThePlace) {
    struct Case {
        float Pitch;
        float AfterHalfSecond;
    };
    // The expected time is 0.5 s times the pitch, so pitch 0.5 gives 0.25. Pitch 2 and pitch 0
    // both expect 0 for different reasons: one finished and was rewound, the other didn't move.
    // The IsPlaying check tells them apart.
    for (const Case c : {Case{1.0f, 0.5f}, Case{2.0f, 0.0f}, Case{0.5f, 0.25f}, Case{0.0f, 0.0f}}) {
        const SourceHandle source = PlayingSource(second);
        audio.SetPitch(source, c.Pitch);
        audio.Update(0.5f);
        // Pitch 2 finishes the 1 s clip in 0.5 s; pitch 0 keeps playing without moving.
        EXPECT_EQ(audio.IsPlaying(source), c.Pitch < 2.0f) << "pitch " << c.Pitch;
        EXPECT_NEAR(audio.Time(source), c.AfterHalfSecond, 1e-3f) << "pitch " << c.Pitch;
        audio.ReleaseSource(source);
    }
}

TEST_F(SilentAudio, LoopingSourceWrapsAndKeepsPlaying) {
    const SourceHandle source = audio.CreateSource();
    audio.SetClip(source, second);
    audio.SetLoop(source, true);
    audio.Play(source);
    // Five steps of 0.3 s make 1.5 s, one wrap plus 0.5 s. The wrap falls inside the fourth step
    // (0.9 to 1.2), so the 0.2 s left over has to carry on; restarting at 0 there would end at
    // 0.3.
    for (int frame = 0; frame < 5; ++frame) {
        audio.Update(0.3f);
    }
    EXPECT_TRUE(audio.IsPlaying(source));
    EXPECT_NEAR(audio.Time(source), 0.5f, 1e-3f);
}

TEST_F(SilentAudio, PauseResumeStopAndStartSample) {
    const SourceHandle source = audio.CreateSource();
    audio.SetClip(source, second);
    audio.SetSamplePosition(source, 250); // the start sample
    audio.Play(source);
    audio.Update(0.25f);
    EXPECT_EQ(audio.SamplePosition(source), 500);

    audio.Pause(source);
    EXPECT_EQ(audio.State(source), PlayState::Paused);
    EXPECT_FALSE(audio.IsPlaying(source));
    // A whole clip length passes while paused, enough to run off the end if paused time counted.
    audio.Update(1.0f);
    EXPECT_EQ(audio.SamplePosition(source), 500);

    audio.Resume(source);
    audio.Update(0.25f);
    EXPECT_EQ(audio.SamplePosition(source), 750);

    audio.Stop(source);
    EXPECT_EQ(audio.State(source), PlayState::Stopped);
    EXPECT_EQ(audio.SamplePosition(source), 0);
    audio.Resume(source); // only a paused source resumes
    EXPECT_FALSE(audio.IsPlaying(source));

    audio.Play(source); // the start sample was used up: from the top
    // 0.1 s from the top is sample 100; had the start sample been kept, this would read 350.
    audio.Update(0.1f);
    EXPECT_EQ(audio.SamplePosition(source), 100);
}

TEST_F(SilentAudio, PlayWithoutClipDoesNothing) {
    const SourceHandle source = audio.CreateSource();
    audio.Play(source);
    // The update shows that the ignored Play didn't leave a start pending for the next frame.
    audio.Update(0.1f);
    EXPECT_FALSE(audio.IsPlaying(source));
}

TEST_F(SilentAudio, ReleasedHandleReadsInvalidAndIsIgnored) {
    const SourceHandle source = PlayingSource(second);
    // A value other than the default, so that reading 1.0 after the release proves the old handle
    // yields the default, not the 0.3 left behind or the 0.7 written later.
    audio.SetVolume(source, 0.3f);
    audio.ReleaseSource(source);
    EXPECT_FALSE(audio.IsValid(source));
    EXPECT_FALSE(audio.IsPlaying(source));
    audio.SetVolume(source, 0.7f);
    audio.Play(source);
    EXPECT_EQ(audio.Volume(source), 1.0f);

    // The slot's next owner starts fresh and isn't reached through the old handle.
    const SourceHandle reused = audio.CreateSource();
    // The slot index is the same while the handles compare unequal, so an index alone doesn't
    // identify a source.
    EXPECT_EQ(reused.Index, source.Index);
    EXPECT_NE(reused, source);
    EXPECT_EQ(audio.Volume(reused), 1.0f);
    audio.Stop(source);
    audio.SetClip(reused, second);
    audio.Play(reused);
    // Releasing through the old handle a second time must not free the slot under its new owner.
    audio.ReleaseSource(source);
    EXPECT_TRUE(audio.IsPlaying(reused));
    EXPECT_FALSE(audio.IsValid(SourceHandle{}));
}

TEST(SilentAudioLimits, RunningOutOfSourcesReturnsNullHandlesAndWarnsOnce) {
    AudioSystemDef def;
    // The limit is read from the definition passed to the constructor, so this test builds its own
    // system instead of using the fixture's.
    def.MaxSources = 2;
    AudioSystem audio(def);
    EXPECT_FALSE(audio.CreateSource().IsNone());
    EXPECT_FALSE(audio.CreateSource().IsNone());
    EXPECT_TRUE(audio.CreateSource().IsNone());
    EXPECT_TRUE(audio.CreateSource().IsNone());
    // Two creations failed but one warning was logged, so a game that keeps asking doesn't flood
    // the log.
    EXPECT_EQ(TestLog::Capture().Count(Engine::LogLevel::Warning), 1);
    EXPECT_EQ(audio.SourcesInUse(), 2);
}

TEST_F(SilentAudio, SettersClampBadValues) {
    const SourceHandle source = audio.CreateSource();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    audio.SetVolume(source, 2.0f);
    EXPECT_EQ(audio.Volume(source), 1.0f);
    // NaN compares false with everything, so an ordinary min/max clamp can let it through. The
    // volume was 1 just before, so 0 shows that NaN is turned into silence and not merely ignored.
    audio.SetVolume(source, nan);
    EXPECT_EQ(audio.Volume(source), 0.0f);
    audio.SetPitch(source, -1.0f);
    EXPECT_EQ(audio.Pitch(source), 0.0f);
    // Infinity is capped at the top of the range, unlike NaN, which goes to 0.
    audio.SetPitch(source, inf); // e.g. a stretch over a zero duration
    EXPECT_EQ(audio.Pitch(source), AudioSystem::MaxPitch);
    audio.SetPriority(source, 999);
    EXPECT_EQ(audio.Priority(source), AudioSystem::LowestPriority);
    audio.SetSpatialBlend(source, nan);
    EXPECT_EQ(audio.SpatialBlend(source), 0.0f);
    audio.SetMixerGroup(source, MixerGroup{42});
    EXPECT_TRUE(audio.Group(source).IsNone());
    audio.SetClip(source, second);
    // The clip is set first, so its 1000 samples give the bound: 5000 lands on 999, the last valid
    // index.
    audio.SetSamplePosition(source, 5000);
    EXPECT_EQ(audio.SamplePosition(source), 999);
}

TEST_F(SilentAudio, MixerGroupsByNameWithOwnVolume) {
    const MixerGroup music = audio.FindMixerGroup("Music");
    const MixerGroup effects = audio.FindMixerGroup("Effects");
    ASSERT_FALSE(music.IsNone());
    ASSERT_FALSE(effects.IsNone());
    EXPECT_NE(music, effects);
    EXPECT_TRUE(audio.FindMixerGroup("Voices").IsNone());
    EXPECT_EQ(audio.Name(music), "Music");
    // 0.25 is exact in binary floating point, so it can be compared with EXPECT_EQ.
    audio.SetGroupVolume(music, 0.25f);
    EXPECT_EQ(audio.GroupVolume(music), 0.25f);
    EXPECT_EQ(audio.GroupVolume(effects), 1.0f);
    // The null group reads as full volume, which leaves a level unchanged when multiplied in.
    EXPECT_EQ(audio.GroupVolume(MixerGroup{}), 1.0f);
}

TEST(ListenerVolume, ClampsAndReadsBackWithoutDevice) {
    // The master volume is static state that outlives this test, so the order matters: the last
    // pair puts it back to 1.
    for (const auto& [in, out] : {std::pair{0.5f, 0.5f},
                                  {-1.0f, 0.0f},
                                  {3.0f, 1.0f},
                                  {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                  {1.0f, 1.0f}}) {
        Listener::SetMasterVolume(in);
        EXPECT_EQ(Listener::MasterVolume(), out) << in;
    }
}

// --- Clips

class ClipFiles : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends the test early. Members are destroyed after this body, so dir
    // is still usable here.
    ~ClipFiles() override { std::filesystem::remove_all(dir); }

    AudioSystem audio;
    std::string dir = AudioTest::TempDir();
};

TEST_F(ClipFiles, WavInfoAcrossSampleFormats) {
    struct Case {
        AudioTest::SampleFormat Format;
        int Channels;
        int Rate;
        int Frames;
    };
    int n = 0;
    for (const Case c : {Case{AudioTest::SampleFormat::S16, 1, 44100, 22050},
                         Case{AudioTest::SampleFormat::U8, 1, 22050, 1000},
                         Case{AudioTest::SampleFormat::S16, 2, 48000, 4800},
                         Case{AudioTest::SampleFormat::F32, 2, 44100, 441}}) {
        const std::string path = dir + "/clip" + std::to_string(n) + ".wav";
        AudioTest::WriteSineWav(path, c.Format, c.Channels, c.Rate, c.Frames, 440.0f, 0.5f);
        // The number goes up only after the path was built, so file and clip name share it. A
        // repeated name would return the clip loaded earlier, and the case would check the wrong
        // file.
        const Engine::Result<ClipHandle> result = audio.LoadClip("clip" + std::to_string(n++), path);
        ASSERT_TRUE(result.Ok()) << result.Error();
        const ClipInfo info = audio.Info(result.Value());
        // SampleCount counts frames, not single values: the stereo case with 4800 frames reports
        // 4800, not 9600.
        EXPECT_EQ(info.SampleCount, c.Frames);
        EXPECT_EQ(info.Channels, c.Channels);
        EXPECT_EQ(info.SampleRate, c.Rate);
        EXPECT_FLOAT_EQ(info.Length, static_cast<float>(c.Frames) / static_cast<float>(c.Rate));
    }
}

TEST_F(ClipFiles, LoadingTheSameNameTwiceReturnsTheLoadedClip) {
    const std::string path = dir + "/a.wav";
    AudioTest::WriteSineWav(path, AudioTest::SampleFormat::S16, 1, 8000, 800, 440.0f, 0.5f);
    const ClipHandle first = audio.LoadClip("a", path).Value();
    EXPECT_EQ(audio.LoadClip("a", path).Value(), first);
    EXPECT_EQ(audio.FindClip("a"), first);
    EXPECT_EQ(audio.Name(first), "a");
}

TEST_F(ClipFiles, BadFilesFailWithTheFileNamed) {
    // Writes the bytes and returns the path, so a table row can create its file and name it in one
    // expression.
    const auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
        return dir + "/" + name;
    };
    struct Case {
        std::string Path;
        std::string Expect;
    };
    // The two binary rows pass an explicit length because their bytes contain zeros, where a plain
    // C string would end. Both begin with a proper signature, so they get past the check of the
    // file kind and fail in the decoder, with a different message from the text file.
    const Case cases[] = {
        {dir + "/missing.wav", "not found"},
        {write("text.wav", "hello, not a sound"), "neither a WAV nor an Ogg"},
        {write("short.wav", std::string("RIFF\x10\0\0\0WAVEfmt ", 16)), "not a readable WAV"},
        {write("broken.ogg", std::string("OggS\0\2\0\0\0\0\0\0\0\0junkjunkjunk", 26)),
         "not a readable Ogg Vorbis"},
    };
    for (const Case& c : cases) {
        const Engine::Result<ClipHandle> result = audio.LoadClip(c.Path, c.Path);
        EXPECT_FALSE(result.Ok()) << c.Path;
        EXPECT_NE(result.Error().find(c.Expect), std::string::npos) << result.Error();
        EXPECT_NE(result.Error().find(c.Path), std::string::npos) << result.Error();
    }
    EXPECT_EQ(TestLog::TakeErrors().size(), std::size(cases));
}

TEST_F(ClipFiles, CreateClipRejectsUnplayableData) {
    // Six channels with 100 full frames: the data is whole and the rate valid, so the channel
    // count alone is refused.
    EXPECT_FALSE(audio.CreateClip("surround", Tone(100, 6), 6, 44100).Ok());
    EXPECT_FALSE(audio.CreateClip("norate", Tone(100), 1, 0).Ok());
    // 101 values can't be split into stereo frames; one channel would lack its last sample.
    EXPECT_FALSE(audio.CreateClip("ragged", Tone(101), 2, 44100).Ok());
    EXPECT_TRUE(audio.CreateClip("fine", Tone(100), 1, 44100).Ok());
    EXPECT_FALSE(audio.CreateClip("fine", Tone(100), 1, 44100).Ok()); // the name is taken
    // The four refusals log one error apiece and the accepted clip logs none.
    EXPECT_EQ(TestLog::TakeErrors().size(), 4u);
}

TEST_F(ClipFiles, UnloadStopsItsSourcesAndInvalidatesTheHandle) {
    const ClipHandle clip = audio.CreateClip("gone", Tone(1000), 1, 1000).Value();
    const SourceHandle source = audio.CreateSource();
    audio.SetClip(source, clip);
    audio.Play(source);
    // Unloading in mid-play is the case that matters: the source has to stop and drop its clip, or
    // it would keep referring to a slot that is soon reused.
    audio.UnloadClip(clip);
    EXPECT_FALSE(audio.IsValid(clip));
    EXPECT_FALSE(audio.IsPlaying(source));
    EXPECT_TRUE(audio.Clip(source).IsNone());
    // Asking about an unloaded clip gives an empty description instead of the old 1000 samples.
    EXPECT_EQ(audio.Info(clip).SampleCount, 0);
    // Its name can be loaded again, under a new handle.
    const ClipHandle again = audio.CreateClip("gone", Tone(10), 1, 1000).Value();
    // As with sources, the slot is reused but the handle differs, so the old handle can't reach
    // the new clip.
    EXPECT_EQ(again.Index, clip.Index);
    EXPECT_NE(again, clip);
}

} // namespace
