#pragma once
// Everything that reached the game from the player in one frame, in a form free of SDL and of the
// window's size: what a recording keeps and a replay feeds back through the event pump.
#include <cstdint>
#include <glm/vec2.hpp>

namespace Engine::Platform {

enum class InputKind : std::uint8_t {
    PointerDown,
    PointerMove,
    PointerUp,
    PauseKey,  // Escape or the phone's back key
    DebugKey,  // F1
    FocusLost, // the application lost focus (held pointers are cancelled)
    FocusGained,
    Paused, // minimised, backgrounded or closing (held pointers are cancelled)
    Resumed,
};
inline constexpr int InputKindCount = 9;

struct InputEvent {
    InputKind Kind = InputKind::PointerDown;
    // The game's pointer id (Pointer.h): -1 the mouse, 0 and up the fingers; 0 for other kinds.
    std::int8_t Pointer = 0;
    // [0, 1] with the origin at the TOP-left, SDL's touch convention, so a replay lands on the same
    // spot of another size of window; 0 for kinds without a position.
    glm::vec2 Position{0.0f};

    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

inline constexpr bool IsPointerKind(InputKind kind) {
    return kind == InputKind::PointerDown || kind == InputKind::PointerMove || kind == InputKind::PointerUp;
}

} // namespace Engine::Platform
