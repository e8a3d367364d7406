#pragma once
// Reads Utility::RangedFloat fields of sound events: {"MinValue": .., "MaxValue": .., "_rangeMin": ..,
// "_rangeMax": ..}, every member optional.
#include "engine/data/FieldCodec.h"
#include "game/utility/RangedValues.h"

namespace Engine::Data {

template <>
struct FieldCodec<Utility::RangedFloat> {
    static bool Read(const Node& n, Utility::RangedFloat& out, LoadContext& ctx);
};

} // namespace Engine::Data
