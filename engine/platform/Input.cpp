/*
 * Passes input queries on to the pump last given to Attach, answering with empty spans, empty text
 * or false when there is none, so callers need no check of their own. The pump and the overlay are
 * borrowed pointers, set independently of each other; the overlay is only stored and handed back
 * here.
 */
#include "engine/platform/Input.h"

#include "engine/platform/EventPump.h"

#include <SDL.h>

namespace Engine::Input {
namespace {

const Platform::EventPump* g_pump = nullptr;
const IInputOverlay* g_overlay = nullptr;

} // namespace

void Attach(const Platform::EventPump* pump) {
    g_pump = pump;
}

bool IsAttached() {
    return g_pump != nullptr;
}

std::span<const Platform::PointerEvent> PointerEvents() {
    return g_pump != nullptr ? g_pump->PointerEvents() : std::span<const Platform::PointerEvent>{};
}

std::span<const Platform::ActivePointer> ActivePointers() {
    return g_pump != nullptr ? g_pump->ActivePointers() : std::span<const Platform::ActivePointer>{};
}

void SetOverlay(const IInputOverlay* overlay) {
    g_overlay = overlay;
}

const IInputOverlay* Overlay() {
    return g_overlay;
}

std::span<const Platform::PointerEvent> AllPointerEvents() {
    return g_pump != nullptr ? g_pump->AllPointerEvents() : std::span<const Platform::PointerEvent>{};
}

std::span<const Platform::KeyEvent> KeyEvents() {
    return g_pump != nullptr ? g_pump->KeyEvents() : std::span<const Platform::KeyEvent>{};
}

std::string_view TextInput() {
    return g_pump != nullptr ? g_pump->TextInput() : std::string_view{};
}

bool DebugPanelToggled() {
    return g_pump != nullptr && g_pump->DebugPanelToggled();
}

void SetTextEntry(bool active) {
    // The request is dropped, not remembered: a call made before video starts has to be made again
    // afterwards.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    if (active) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

bool PausePressed() {
    return g_pump != nullptr && g_pump->EscapePressed();
}

Stream<Unit>& PauseRequested() {
    // Built on the first call and shared by later ones, so a subscriber running during static
    // initialisation still finds a constructed stream.
    static Stream<Unit> stream;
    return stream;
}

} // namespace Engine::Input
