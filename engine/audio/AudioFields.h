#pragma once
// Audio values as authored fields: a clip by name and a mixer group by name. The handle is looked
// up again whenever the audio system was remade since. Reading them from data is in
// AudioFieldCodecs.h, kept apart so users of audio components don't pull in the field codecs.
#include "engine/audio/AudioScene.h"

#include <cstdint>
#include <string>

namespace Engine::Audio {

class ClipRef {
public:
    ClipRef() = default;
    explicit ClipRef(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    bool IsNone() const { return _name.empty(); }
    // Null when unnamed or the clip can't be found (logged once per lookup).
    ClipHandle Get() const;

private:
    std::string _name;
    mutable ClipHandle _handle;
    mutable std::uint32_t _generation = 0;
};

class MixerGroupRef {
public:
    MixerGroupRef() = default;
    explicit MixerGroupRef(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    // No group when unnamed or unknown to the current system.
    MixerGroup Get() const;

private:
    std::string _name;
};

} // namespace Engine::Audio
