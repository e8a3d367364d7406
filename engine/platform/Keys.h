#pragma once
// The few keys an on-screen overlay needs for editing text fields, as our own codes, so no SDL
// type leaves the platform.
#include <cstdint>

namespace Engine::Platform {

enum class EditKey : std::uint8_t {
    Tab,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Delete,
    Backspace,
    Enter,
    Escape,
    A,
    C,
    V,
    X,
    Y,
    Z,
    Count
};

struct KeyEvent {
    EditKey Code = EditKey::Count;
    bool Down = false;
    bool Ctrl = false;
    bool Shift = false;
};

} // namespace Engine::Platform
