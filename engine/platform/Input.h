#pragma once
// The one place game code reads pointer input from. The app attaches its event pump at start-up;
// tests attach their own pump and feed it hand-made SDL events. With nothing attached (headless
// without a pump) there are no pointers.
//
// Spans are valid until the pump's next Poll (the start of the next frame).
#include "engine/core/Stream.h"
#include "engine/platform/Pointer.h"

#include <span>

namespace Engine::Platform {
class EventPump;
}

namespace Engine::Input {

// The pump must outlive the attachment; null detaches.
void Attach(const Platform::EventPump* pump);
bool IsAttached();

// This frame's pointer records, in the order they happened.
std::span<const Platform::PointerEvent> PointerEvents();
// Pointers held down now.
std::span<const Platform::ActivePointer> ActivePointers();
// Escape (or the phone's back key) went down this frame.
bool PausePressed();

// Published by the frame loop when the pause key goes down; the game's pause screen listens.
Stream<Unit>& PauseRequested();

} // namespace Engine::Input
