#pragma once
// Audio values as authored fields: a clip (its asset, named in data by clip name) and a mixer group
// by name. The clip's handle is looked up again whenever the audio system was remade since. Reading them from
// data is in AudioFieldCodecs.h, kept apart so users of audio components don't pull in the field codecs.
#include "engine/audio/AudioScene.h"

#include <cstdint>
#include <string>

namespace Engine::Audio {

class ClipRef {
public:
    ClipRef() = default;
    explicit ClipRef(const ClipAsset* asset) : _asset(asset) {}

    const ClipAsset* Asset() const { return _asset; }
    bool IsNone() const { return _asset == nullptr; }
    // Null when unset or the system refuses the clip (logged once per lookup).
    ClipHandle Get() const;

private:
    const ClipAsset* _asset = nullptr;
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
