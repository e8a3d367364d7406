/*
 * Writes a 44-byte header, then the samples, left before right in each frame. Sizes are worked out
 * beforehand, so the file is written front to back without seeking.
 */
#include "tools/soundgen/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace SoundGen {
namespace {
// Low byte first, as WAV requires, whatever the machine's own byte order.
void Put16(std::FILE* file, std::uint16_t value) {
    const unsigned char bytes[2] = {static_cast<unsigned char>(value & 0xFF),
                                    static_cast<unsigned char>(value >> 8)};
    std::fwrite(bytes, 1, 2, file);
}
void Put32(std::FILE* file, std::uint32_t value) {
    Put16(file, static_cast<std::uint16_t>(value & 0xFFFF));
    Put16(file, static_cast<std::uint16_t>(value >> 16));
}
// Clamping comes before scaling so loud samples flatten at ±32767 instead of wrapping; 0.5 gives
// 16383.5, rounded to 16384.
std::int16_t ToPcm(float sample) {
    return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}
} // namespace

bool WriteWav(const std::string& path, const Buffer& left, const Buffer* right) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const std::uint16_t channels = right != nullptr ? 2 : 1;
    const std::size_t frames = right != nullptr ? std::min(left.size(), right->size()) : left.size();
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * channels * 2);
    std::fwrite("RIFF", 1, 4, file);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36.
    Put32(file, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, file);
    Put32(file, 16);
    Put16(file, 1); // PCM
    Put16(file, channels);
    Put32(file, SampleRate);
    Put32(file, static_cast<std::uint32_t>(SampleRate * channels * 2));
    Put16(file, static_cast<std::uint16_t>(channels * 2));
    Put16(file, 16);
    std::fwrite("data", 1, 4, file);
    Put32(file, dataBytes);
    for (std::size_t i = 0; i < frames; ++i) {
        Put16(file, static_cast<std::uint16_t>(ToPcm(left[i])));
        if (right != nullptr) {
            Put16(file, static_cast<std::uint16_t>(ToPcm((*right)[i])));
        }
    }
    const bool ok = std::ferror(file) == 0;
    // fclose stands first so the file is closed even after a write error, and its result also
    // catches a failed final flush.
    return std::fclose(file) == 0 && ok;
}

} // namespace SoundGen
