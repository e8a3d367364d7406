/*
 * Forwards each query to the one attached pump through a plain pointer that this code does not
 * own; while it is null the answers are empty spans and false.
 */
#include "engine/platform/Input.h"

#include "engine/platform/EventPump.h"

namespace Engine::Input {
namespace {

const Platform::EventPump* g_pump = nullptr;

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

bool PausePressed() {
    return g_pump != nullptr && g_pump->EscapePressed();
}

Stream<Unit>& PauseRequested() {
    // Built on the first call and shared by every later caller.
    static Stream<Unit> stream;
    return stream;
}

} // namespace Engine::Input
