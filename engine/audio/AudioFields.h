#pragma once
// Audio values as authored fields: a clip by name and a mixer group by name. A clip is loaded when
// the data is read, so a missing sound file fails the load with the field named; the handle is
// looked up again whenever the audio system was remade since.
#include "engine/audio/AudioScene.h"
#include "engine/data/FieldCodec.h"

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

namespace Engine::Data {

template <>
struct FieldCodec<Engine::Audio::ClipRef> {
    static bool Read(const Node& n, Engine::Audio::ClipRef& out, LoadContext& ctx);
};

template <>
struct FieldCodec<Engine::Audio::MixerGroupRef> {
    static bool Read(const Node& n, Engine::Audio::MixerGroupRef& out, LoadContext& ctx);
};

} // namespace Engine::Data
