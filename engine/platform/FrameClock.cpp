/*
 * Returns a positive fixed delta without reading the clock; otherwise measures from the previous
 * tick, which the first call can only record.
 */
#include "engine/platform/FrameClock.h"

namespace Engine::Platform {

float FrameClock::Tick() {
    if (_fixed > 0.0f) {
        return _fixed;
    }
    const auto now = std::chrono::steady_clock::now();
    if (!_started) {
        _started = true;
        _last = now;
        return 0.0f;
    }
    const float delta = std::chrono::duration<float>(now - _last).count();
    _last = now;
    return delta;
}

} // namespace Engine::Platform
