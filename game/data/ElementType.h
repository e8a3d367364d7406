#pragma once
// The elements a hit can carry. Authored data stores them by number (the names also read), so the
// numbers never change.
#include "engine/data/EnumNames.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Data {

enum class ElementType : std::int32_t {
    Other = 0,
    Water = 1,
    Electricity = 2,
    Fire = 3,
    Dark = 4,
    Green = 5,
    PulsatingFire = 6,
    Red = 7,
};

std::string_view ElementName(ElementType type);

} // namespace Data

template <>
struct Engine::Data::EnumNames<Data::ElementType> {
    static constexpr std::array<std::string_view, 8> Names{"Other", "Water", "Electricity",   "Fire",
                                                           "Dark",  "Green", "PulsatingFire", "Red"};
};
