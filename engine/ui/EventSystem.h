#pragma once
// Routes pointers to interface elements. Each frame it reads the platform's pointer records
// (Engine::Input) in order; tests call Press / Move / Release directly.
//
// A press goes to the topmost raycast target under the pointer (over all canvases): the first
// pointer-down handler on it or its ancestors gets OnPointerDown and, on release, OnPointerUp; the
// first click handler up from it is remembered, and the release clicks it only when the element under
// the pointer then leads to that same handler. A cancelled pointer gets its up but no click.
// The pressed elements are held weakly: one destroyed while held is simply not called.
//
// The current event system is the first one enabled; others wait. While an input block is held (a
// splash screen), pointers are dropped.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/platform/Pointer.h"
#include "engine/ui/PointerHandlers.h"

#include <array>

namespace Engine::UI {

class Graphic;

class EventSystem : public Component {
public:
    unsigned Calls() const override { return CallsUpdate; }

    // The event system in charge; null when none is enabled.
    static EventSystem* Current();

    void Press(int pointerId, glm::vec2 position);
    void Move(int pointerId, glm::vec2 position);
    void Release(int pointerId, glm::vec2 position);
    void Cancel(int pointerId);
    void Handle(const Platform::PointerEvent& event);

    // The raycast target under a screen point; null when none.
    Graphic* RaycastTop(glm::vec2 screen) const;
    // Whether the pointer went down on an interface element and is still held.
    bool IsPointerOverUi(int pointerId) const;
    // Where a held pointer is now (its last press or move); false when it is not held.
    bool TryGetPointerPosition(int pointerId, glm::vec2& position) const;

    // Input blocks: counted, so two holders don't release each other's.
    static void AddInputBlock();
    static void RemoveInputBlock();
    static bool InputBlocked();

private:
    static constexpr int MaxPointers = Platform::PointerTracker::MaxFingers + 1; // fingers and the mouse
    struct PressRecord {
        bool Held = false;
        glm::vec2 PressPosition{0.0f};
        glm::vec2 Position{0.0f};
        Weak<Component> Down;  // the down handler's component
        Weak<Component> Click; // the click handler the press would click
        bool OverUi = false;
    };

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    PressRecord* Slot(int pointerId);
    const PressRecord* Slot(int pointerId) const;

    std::array<PressRecord, MaxPointers> _presses{};
};

} // namespace Engine::UI
