// The generated sound set, read back through the audio layer the way the game will load it.
#include "engine/audio/AudioSystem.h"
#include "tests/engine/audio/WavFile.h"
#include "tools/soundgen/SoundSet.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {
using namespace Engine::Audio;

// SH_SOUNDS_DIR has to be defined as a string when the test is compiled; names carry neither
// folder nor extension.
std::string SoundPath(std::string_view name) {
    return std::string(SH_SOUNDS_DIR) + "/" + std::string(name) + ".wav";
}

TEST(SoundSet, EveryClipLoadsAndIsHeard) {
    AudioSystem audio;
    for (const std::string_view name : SoundGen::SoundNames) {
        const Engine::Result<ClipHandle> clip = audio.LoadClip(std::string(name), SoundPath(name));
        // Stops at the first file that doesn't load, since everything below needs its clip.
        ASSERT_TRUE(clip.Ok()) << clip.Error();
        const ClipInfo info = audio.Info(clip.Value());
        EXPECT_EQ(info.SampleRate, 44100) << name;
        EXPECT_GT(info.Length, 0.04f) << name;
        EXPECT_EQ(info.Channels, name.starts_with("music_") ? 2 : 1) << name; // effects stay placeable in 3D

        // The samples come from the test's own reader, so the level is measured independently of
        // the audio system's loader.
        const AudioTest::Recording rec = AudioTest::ReadWav(SoundPath(name));
        float peak = 0.0f;
        for (float s : rec.Samples) {
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_GT(peak, 0.3f) << name;
        EXPECT_LT(peak, 1.0f) << name << " clips";
    }
}

// A constant offset wastes headroom and clicks where a sound starts or stops; a full-scale sample
// means the mix clipped. Each channel is checked on its own.
TEST(SoundSet, EveryClipIsCentredAndNeverReachesFullScale) {
    for (const std::string_view name : SoundGen::SoundNames) {
        const AudioTest::Recording rec = AudioTest::ReadWav(SoundPath(name));
        // The mean below divides by the frame count, so an empty recording has to end the test
        // here.
        ASSERT_GT(rec.Frames(), 0) << name;
        for (int c = 0; c < rec.Channels; ++c) {
            double sum = 0.0;
            float peak = 0.0f;
            // Samples are interleaved, so channel c starts at index c and moves on by the channel
            // count: the right channel of a stereo file reads 1, 3, 5.
            for (std::size_t i = static_cast<std::size_t>(c); i < rec.Samples.size();
                 i += static_cast<std::size_t>(rec.Channels)) {
                sum += rec.Samples[i];
                peak = std::max(peak, std::fabs(rec.Samples[i]));
            }
            EXPECT_LT(std::fabs(sum / rec.Frames()), 0.002) << name << " channel " << c << " is off centre";
            // The reader maps 32767 to 0.99997, so a limit of 0.99 catches full scale on the
            // positive side as well as the negative.
            EXPECT_LT(peak, 0.99f) << name << " channel " << c << " clips";
        }
    }
}

TEST(SoundSet, LoopsJoinWithoutAClick) {
    for (const std::string_view name : SoundGen::SoundNames) {
        if (!name.ends_with("_loop")) {
            continue;
        }
        const AudioTest::Recording rec = AudioTest::ReadWav(SoundPath(name));
        ASSERT_GT(rec.Frames(), 2) << name;
        // Across the seam the step should look like any other step of the sound.
        float largestStep = 0.0f;
        // Each sample is compared with the same channel one frame earlier. The first frame has no
        // predecessor, so the loop starts at the second.
        for (std::size_t i = static_cast<std::size_t>(rec.Channels); i < rec.Samples.size(); ++i) {
            largestStep =
                std::max(largestStep,
                         std::fabs(rec.Samples[i] - rec.Samples[i - static_cast<std::size_t>(rec.Channels)]));
        }
        for (int c = 0; c < rec.Channels; ++c) {
            // Compares the channel's first sample with its last. With ten stereo samples, channel
            // 0 pairs index 0 with 8 and channel 1 pairs 1 with 9.
            const float seam =
                std::fabs(rec.Samples[static_cast<std::size_t>(c)] -
                          rec.Samples[rec.Samples.size() - static_cast<std::size_t>(rec.Channels - c)]);
            EXPECT_LE(seam, largestStep) << name << " channel " << c;
        }
    }
}

TEST(SoundSet, ManifestListsTheWholeSet) {
    std::ifstream manifest(std::string(SH_SOUNDS_DIR) + "/sounds.manifest");
    std::size_t count = 0;
    for (std::string line; std::getline(manifest, line); ++count) {
        // Keeps the lookup below in range when the manifest has too many lines.
        ASSERT_LT(count, SoundGen::SoundNames.size());
        EXPECT_EQ(line, SoundGen::SoundNames[count]);
    }
    // Catches a manifest that is too short. One that can't be opened yields no lines and fails
    // here with a count of 0.
    EXPECT_EQ(count, SoundGen::SoundNames.size());
}

} // namespace
