/*
 * Writes sine tones as WAV files byte by byte and parses WAV files back into float samples,
 * without using the engine's own loader. Put and Get handle the little-endian numbers for the two
 * directions. ReadWav walks the chunks and needs the format chunk before the data chunk, since
 * that tells it how to decode the samples. LoudSpan then works on the recording it returns, while
 * TempDir gives each test a directory for its files.
 */
#include "tests/engine/audio/WavFile.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <numbers>
#include <unistd.h>

namespace AudioTest {
namespace {
// Low byte first, whatever the host's byte order: 0x1234 in two bytes is written as 34 12.
void Put(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}
std::uint32_t Get(const std::vector<char>& data, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        // Without the step through unsigned char, a byte such as 0x80 could be sign-extended to
        // 0xFFFFFF80 and overwrite the higher bytes.
        value |=
            static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + static_cast<std::size_t>(i)]))
            << (8 * i);
    }
    return value;
}
} // namespace

void WriteSineWav(const std::string& path, SampleFormat format, int channels, int rate, int frames,
                  float frequency, float amplitude) {
    const int bytesPerSample = format == SampleFormat::U8 ? 1 : format == SampleFormat::S16 ? 2 : 4;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * channels * bytesPerSample);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own eight bytes: 4 for WAVE, 24 for the format chunk and 8 for
    // the data header make 36, plus the samples.
    Put(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    Put(out, 16, 4);
    // Format 3 is IEEE float and 1 is integer PCM. The fields after it follow from the arguments:
    // 16-bit stereo at 48000 Hz has 4 bytes per frame and 192000 per second.
    Put(out, format == SampleFormat::F32 ? 3 : 1, 2);
    Put(out, static_cast<std::uint32_t>(channels), 2);
    Put(out, static_cast<std::uint32_t>(rate), 4);
    Put(out, static_cast<std::uint32_t>(rate * channels * bytesPerSample), 4);
    Put(out, static_cast<std::uint32_t>(channels * bytesPerSample), 2);
    Put(out, static_cast<std::uint32_t>(bytesPerSample * 8), 2);
    out.write("data", 4);
    Put(out, dataBytes, 4);
    for (int i = 0; i < frames; ++i) {
        const float v = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * frequency *
                                             static_cast<float>(i) / static_cast<float>(rate));
        for (int c = 0; c < channels; ++c) {
            if (format == SampleFormat::U8) {
                // 8-bit WAV samples are unsigned with silence at 128, so 0.5 becomes 191.5 and is
                // rounded to 192.
                Put(out, static_cast<std::uint32_t>(std::lround(128.0f + v * 127.0f)), 1);
            } else if (format == SampleFormat::S16) {
                // Going through the signed type keeps the two's complement bits of negative
                // samples: -0.5 becomes -16384, written as 0xC000.
                Put(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767.0f))), 2);
            } else {
                std::uint32_t bits = 0;
                std::memcpy(&bits, &v, sizeof bits);
                Put(out, bits, 4);
            }
        }
    }
}

Recording ReadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Recording rec;
    // The size is tested first, so the comparisons never read past a file shorter than its header.
    if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 ||
        std::memcmp(data.data() + 8, "WAVE", 4) != 0) {
        ADD_FAILURE() << path << " is not a WAV file (" << data.size() << " bytes)";
        return rec;
    }
    int format = 0;
    int bits = 0;
    for (std::size_t at = 12; at + 8 <= data.size();) {
        const std::string id(data.data() + at, 4);
        std::size_t size = Get(data, at + 4, 4);
        const std::size_t body = at + 8;
        if (id == "fmt ") {
            format = static_cast<int>(Get(data, body, 2));
            rec.Channels = static_cast<int>(Get(data, body + 2, 2));
            rec.SampleRate = static_cast<int>(Get(data, body + 4, 4));
            bits = static_cast<int>(Get(data, body + 14, 2));
            if (format == 0xFFFE) {
                format = static_cast<int>(Get(data, body + 24, 2)); // sub-format GUID's first field
            }
        } else if (id == "data") {
            // A recording cut short may claim more than the file holds.
            size = std::min(size, data.size() - body);
            // If no format chunk came before, this is 0. The loop doesn't spin then, because its
            // first pass reports the unknown format and returns.
            const int bytes = bits / 8;
            for (std::size_t i = 0; i + static_cast<std::size_t>(bytes) <= size;
                 i += static_cast<std::size_t>(bytes)) {
                // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
                if (format == 1 && bits == 16) {
                    rec.Samples.push_back(
                        static_cast<float>(static_cast<std::int16_t>(Get(data, body + i, 2))) / 32768.0f);
                } else if (format == 3 && bits == 32) {
                    const std::uint32_t raw = Get(data, body + i, 4);
                    float v = 0.0f;
                    std::memcpy(&v, &raw, sizeof v);
                    rec.Samples.push_back(v);
                } else {
                    ADD_FAILURE() << path << ": unexpected sample format " << format << "/" << bits;
                    return rec;
                }
            }
        }
        // Chunks are padded to an even length, and the padding isn't part of the size: a chunk of
        // 5 bytes is followed by the next one 6 bytes on.
        at = body + size + (size & 1);
    }
    return rec;
}

Span LoudSpan(const Recording& recording, float threshold) {
    Span span;
    for (int frame = 0; frame < recording.Frames(); ++frame) {
        for (int c = 0; c < recording.Channels; ++c) {
            if (std::fabs(recording.Samples[static_cast<std::size_t>(frame * recording.Channels + c)]) >
                threshold) {
                // First is set once, while Last moves with every loud frame, so quiet gaps in
                // between belong to the span. With a threshold of 0.1, mono samples 0, 0.2, 0,
                // 0.3, 0 give {1, 3}.
                if (span.First < 0) {
                    span.First = frame;
                }
                span.Last = frame;
                break;
            }
        }
    }
    return span;
}

std::string TempDir() {
    // The process id and test name keep parallel runs and different tests apart. Call it only
    // while a test is running, since current_test_info() is null otherwise.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("sh_audio_" + std::to_string(getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    return dir.string();
}

} // namespace AudioTest
