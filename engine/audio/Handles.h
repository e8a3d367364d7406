#pragma once
// Small value handles into the audio system. A handle is a slot index plus the slot's generation:
// once the slot is released its generation moves on, so a kept handle reads as invalid instead of
// reaching the slot's next owner. Generation 0 is never used, so a default handle is null.
#include <cstdint>

namespace Engine::Audio {

struct SourceHandle {
    std::uint32_t Index = 0;
    std::uint32_t Generation = 0;

    bool IsNull() const { return Generation == 0; }
    friend bool operator==(const SourceHandle&, const SourceHandle&) = default;
};

struct ClipHandle {
    std::uint32_t Index = 0;
    std::uint32_t Generation = 0;

    bool IsNull() const { return Generation == 0; }
    friend bool operator==(const ClipHandle&, const ClipHandle&) = default;
};

// Mixer groups live as long as the system that made them, so an index is enough. -1: no group
// (the source goes straight to the master volume).
struct MixerGroup {
    std::int32_t Index = -1;

    bool IsNone() const { return Index < 0; }
    friend bool operator==(const MixerGroup&, const MixerGroup&) = default;
};

enum class PlayState { Stopped, Playing, Paused };

// What a clip holds: sample frames (one sample per channel), channel count, rate and length.
struct ClipInfo {
    int SampleCount = 0;
    int Channels = 0;
    int SampleRate = 0;
    float Length = 0.0f; // seconds
};

} // namespace Engine::Audio
