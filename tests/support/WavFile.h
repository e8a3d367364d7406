/*
 * Writes a 44-byte header and then the samples, low byte first through the u32 and u16 helpers, so
 * the file is the same whatever the machine's byte order. The data size is worked out first
 * because the header stores it ahead of the samples.
 */
#pragma once
// Writes 16-bit PCM as a plain WAV file, for tests that put sound clips under an asset root.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

namespace Testing {

inline void WriteWav(const std::filesystem::path& path, std::span<const std::int16_t> samples, int channels,
                     int sampleRate) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    const auto u32 = [&out](std::uint32_t v) {
        const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        out.write(b, 4);
    };
    const auto u16 = [&out](std::uint16_t v) {
        const char b[2] = {char(v), char(v >> 8)};
        out.write(b, 2);
    };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
    out.write("RIFF", 4);
    // Counts the bytes after this field: 100 samples take 200 bytes, which gives 236.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // integer PCM
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(sampleRate));
    // Bytes per second, followed by bytes per frame across the channels: 44100 Hz stereo gives
    // 176400 and 4.
    u32(static_cast<std::uint32_t>(sampleRate * channels * 2));
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (const std::int16_t s : samples) {
        u16(static_cast<std::uint16_t>(s));
    }
}

} // namespace Testing
