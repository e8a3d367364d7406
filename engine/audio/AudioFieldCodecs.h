#pragma once
// How clip and mixer group references are read from authored data. A clip is loaded when the data is
// read, so a missing sound file fails the load with the field named. Include this where components
// or assets holding these fields are registered.
#include "engine/audio/AudioFields.h"
#include "engine/data/FieldCodec.h"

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
