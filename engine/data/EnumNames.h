#pragma once
// The data names of an enum's values, for files that only name enums: specialise EnumNames with
// the names in value order from 0, and data reads them as strings.
//
//   template <>
//   struct Engine::Data::EnumNames<Mood> {
//       static constexpr std::array<std::string_view, 2> Names{"Calm", "Angry"};
//   };
#include <array>
#include <string_view>

namespace Engine::Data {

template <typename E>
struct EnumNames {
    static constexpr std::array<std::string_view, 0> Names{};
};

} // namespace Engine::Data
