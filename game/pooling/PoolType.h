#pragma once
// Which pooler owns a pre-warmed pool. Stored in authored pre-warm lists as 32-bit numbers or names.
#include "engine/data/EnumNames.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Pooling {

enum class PoolType : std::int32_t {
    None = 0, // no pooler: a pre-warm entry of this type is ignored
    GenericPooler = 1,
    AutoPooler = 2,
};

} // namespace Pooling

template <>
struct Engine::Data::EnumNames<Pooling::PoolType> {
    static constexpr std::array<std::string_view, 3> Names{"None", "GenericPooler", "AutoPooler"};
};
