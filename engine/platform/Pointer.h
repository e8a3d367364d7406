#pragma once
// Pointer input: the mouse and every finger become one kind of record.
//
// Screen convention: positions are in pixels of the drawable (the GL framebuffer, so high-DPI
// screens give more pixels than window points), with the origin at the BOTTOM-LEFT corner and +Y
// going up, the same convention as the camera's screen points and the canvas.
//
// Ids: the mouse is pointer -1 (its left button; other buttons are ignored). Each finger gets
// the smallest id from 0 up that is free when it touches down, and keeps it until it lifts, so two
// fingers are 0 and 1 whatever the touch device calls them.
#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <span>
#include <vector>

union SDL_Event;

namespace Engine::Platform {

enum class PointerPhase { Pressed, Moved, Released, Cancelled };

inline constexpr int MousePointerId = -1;

struct PointerEvent {
    int Id = 0;
    PointerPhase Phase = PointerPhase::Pressed;
    glm::vec2 Position{0.0f};      // now, pixels, bottom-left origin
    glm::vec2 PressPosition{0.0f}; // where this pointer went down
    glm::vec2 Delta{0.0f};         // movement since its previous event
};

struct ActivePointer {
    int Id = 0;
    glm::vec2 Position{0.0f};
    glm::vec2 PressPosition{0.0f};
};

// Turns SDL mouse and touch events into PointerEvents. Needs only the window and drawable sizes,
// so tests drive it with hand-made SDL events and no video at all.
class PointerTracker {
public:
    static constexpr int MaxFingers = 10;

    PointerTracker();

    void SetSizes(glm::ivec2 windowPoints, glm::ivec2 drawablePixels);
    // Returns true when the event was a pointer event (whether or not it made a record).
    bool Handle(const SDL_Event& event);
    // Releases every held pointer as Cancelled (on pause or focus loss, so nothing stays stuck).
    void CancelAll();

    // Records since the last ClearEvents; valid until then.
    std::span<const PointerEvent> Events() const { return _events; }
    void ClearEvents() { _events.clear(); }
    // Pointers held down right now.
    std::span<const ActivePointer> Active() const { return _active; }

private:
    glm::vec2 FromWindowPoints(int x, int y) const;
    glm::vec2 FromNormalized(float x, float y) const;
    void Press(int id, glm::vec2 position);
    void Move(int id, glm::vec2 position);
    void Release(int id, glm::vec2 position, PointerPhase phase);
    int FingerSlot(std::int64_t fingerId) const;

    glm::vec2 _windowPoints{540.0f, 960.0f};
    glm::vec2 _drawable{540.0f, 960.0f};
    std::vector<PointerEvent> _events;
    std::vector<ActivePointer> _active;
    // SDL finger id held in each of our finger ids; 0 means free (SDL never uses finger 0 twice
    // at once, but it may use 0, so a separate flag marks use).
    std::array<std::int64_t, MaxFingers> _fingers{};
    std::array<bool, MaxFingers> _fingerUsed{};
};

} // namespace Engine::Platform
