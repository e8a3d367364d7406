#pragma once
// The one handle type: a slot index plus the generation the slot had when its value was made, in
// the manner of Box2D's ids. Handles come from a SlotPool, which never hands out generation 0 and
// moves a slot's generation on when its value goes, so:
//   - a default handle is none, and IsNone() is the one test for it;
//   - a kept handle to a value that is gone never resolves, even once its slot is reused;
//   - whether a handle still names a live value is for its pool to say (IsValid / Get).
// The tag only keeps handles of different pools apart.
#include <cstdint>

namespace Engine {

template <typename Tag>
struct Handle {
    std::uint32_t Index = 0;
    std::uint32_t Generation = 0;

    bool IsNone() const { return Generation == 0; }
    explicit operator bool() const { return Generation != 0; }
    friend bool operator==(Handle, Handle) = default;

    // For keeping a handle in a plain number (a library's user pointer, a hash key) and back.
    std::uint64_t Packed() const { return (std::uint64_t{Generation} << 32) | Index; }
    static Handle FromPacked(std::uint64_t packed) {
        return Handle{static_cast<std::uint32_t>(packed), static_cast<std::uint32_t>(packed >> 32)};
    }
};

template <typename H>
inline constexpr bool IsHandle = false;
template <typename Tag>
inline constexpr bool IsHandle<Handle<Tag>> = true;

} // namespace Engine
