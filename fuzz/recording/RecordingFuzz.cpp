// Feeds arbitrary bytes to the recording reader, once as they come and once with the checksum at
// their end made to match, so that mutations get past it to the fields. Whatever it accepts must
// survive a write and a second read unchanged, and hold together: events in frame order, inside
// the run, positions on the screen.
#include "engine/platform/InputRecording.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using Engine::Platform::InputRecording;

// The standard CRC-32 (reflected, polynomial 0xEDB88320), as the file's trailer holds it.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        c = table[(c ^ data[i]) & 0xFFu] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

void Read(const std::vector<std::uint8_t>& bytes) {
    const auto read = Engine::Platform::ReadInputRecording(bytes);
    if (!read) {
        Check(!read.Error().empty());
        return;
    }
    const InputRecording& recording = read.Value();
    Check(recording.Scene.size() <= InputRecording::MaxSceneName);
    std::uint32_t frame = 0;
    for (const auto& input : recording.Inputs) {
        Check(input.Frame >= frame && input.Frame <= recording.Frames);
        Check(std::isfinite(input.Event.Position.x) && std::isfinite(input.Event.Position.y));
        frame = input.Frame;
    }
    const auto written = Engine::Platform::WriteInputRecording(recording);
    Check(written.Ok());
    const auto again = Engine::Platform::ReadInputRecording(written.Value());
    Check(again.Ok() && again.Value() == recording);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    Read(bytes);
    if (bytes.size() >= 4) {
        const std::uint32_t crc = Crc32(bytes.data(), bytes.size() - 4);
        for (int i = 0; i < 4; ++i) {
            bytes[bytes.size() - 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
        }
        Read(bytes);
    }
    return 0;
}
