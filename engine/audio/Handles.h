#pragma once
// Value handles into the audio system (see engine/core/Handle.h): none by default, invalid once
// their source is released or their clip unloaded, so they are safe to keep across frames.
#include "engine/core/Handle.h"

#include <cstdint>

namespace Engine::Audio {

using SourceHandle = Engine::Handle<struct SourceTag>;
using ClipHandle = Engine::Handle<struct ClipTag>;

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
