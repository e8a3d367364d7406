#pragma once
// The one place game code reads pointer input from. The app attaches its event pump at start-up;
// tests attach their own pump and feed it hand-made SDL events. With nothing attached (headless
// without a pump) there are no pointers.
//
// Spans are valid until the pump's next Poll (the start of the next frame).
#include "engine/core/Stream.h"
#include "engine/platform/Keys.h"
#include "engine/platform/Pointer.h"

#include <span>
#include <string_view>

namespace Engine::Platform {
class EventPump;
}

namespace Engine::Input {

// Something drawn over the game (the debug panel) that takes input for itself: a pointer that goes
// down where it claims is its own until it lifts, and while it claims keys the pause key is too.
class IInputOverlay {
public:
    virtual bool ClaimsPointerAt(glm::vec2 screen) const = 0;
    virtual bool ClaimsKeys() const = 0;

protected:
    ~IInputOverlay() = default;
};

// The overlay must outlive its setting; null removes it. The pump asks it while it handles events.
void SetOverlay(const IInputOverlay* overlay);
const IInputOverlay* Overlay();

// The pump must outlive the attachment; null detaches.
void Attach(const Platform::EventPump* pump);
bool IsAttached();

// This frame's pointer records, in the order they happened.
std::span<const Platform::PointerEvent> PointerEvents();
// Pointers held down now.
std::span<const Platform::ActivePointer> ActivePointers();
// Every pointer record of this frame, the overlay's claimed ones included: what the overlay reads.
std::span<const Platform::PointerEvent> AllPointerEvents();
// This frame's editing keys and typed text (UTF-8), for the overlay's fields.
std::span<const Platform::KeyEvent> KeyEvents();
std::string_view TextInput();
// F1 went down this frame.
bool DebugPanelToggled();
// Asks for typed text (a phone shows its on-screen keyboard) while an overlay's field is edited.
// Does nothing without video (headless runs, tests).
void SetTextEntry(bool active);
// Escape (or the phone's back key) went down this frame.
bool PausePressed();

// Published by the frame loop when the pause key goes down; the game's pause screen listens.
Stream<Unit>& PauseRequested();

} // namespace Engine::Input
