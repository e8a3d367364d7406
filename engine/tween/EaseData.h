#pragma once
// Lets components keep an Ease as a configurable field: data files name it ("OutBack").
// Include it only where a field of type Ease is described; it brings in the data module.
#include "engine/data/EnumNames.h"
#include "engine/tween/Ease.h"

template <>
struct Engine::Data::EnumNames<Engine::Tween::Ease> {
    static constexpr const auto& Names = Engine::Tween::EaseNames;
};
