#pragma once
// Test helpers: write WAV files in several sample formats, and read back what OpenAL's wave
// backend recorded.
#include <cstdint>
#include <string>
#include <vector>

namespace AudioTest {

enum class SampleFormat { U8, S16, F32 };

// Writes `frames` frames of a sine (same on every channel) at the given amplitude.
void WriteSineWav(const std::string& path, SampleFormat format, int channels, int rate, int frames,
                  float frequency, float amplitude);

struct Recording {
    int Channels = 0;
    int SampleRate = 0;
    std::vector<float> Samples; // interleaved, [-1, 1]
    int Frames() const { return Channels > 0 ? static_cast<int>(Samples.size()) / Channels : 0; }
};

// Reads 16-bit, 32-bit float or WAVE_FORMAT_EXTENSIBLE files; fails the calling test otherwise.
Recording ReadWav(const std::string& path);

// First and last frame whose loudest channel exceeds `threshold`; {-1, -1} when none does.
struct Span {
    int First = -1;
    int Last = -1;
};
Span LoudSpan(const Recording& recording, float threshold);

std::string TempDir();

} // namespace AudioTest
