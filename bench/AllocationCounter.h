#pragma once
// Counts heap allocations through a replaced global operator new (linked into the bench binary).
#include <cstdint>

namespace Bench {
std::uint64_t AllocationCount();
} // namespace Bench
