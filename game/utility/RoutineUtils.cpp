/*
 * Runs callbacks after timed waits, as coroutines that suspend during each wait; empty callbacks
 * are skipped.
 */
#include "game/utility/RoutineUtils.h"

#include <utility>

namespace Utility::RoutineUtils {

Engine::Routine StartWaiting(float time, std::function<void()> doneCallback) {
    co_await Engine::WaitForSeconds(time);
    if (doneCallback) {
        doneCallback();
    }
}

Engine::Routine StartWaiting(float time, std::function<void()> doneCallback, float increment,
                             std::function<void(float)> incrementCallback, bool countUp) {
    float elapsed = 0.0f;
    float remaining = time;
    for (;;) {
        // Tested before each wait, so the last step may overshoot: time 1 with increment 0.4
        // leaves 0.6, 0.2, then about -0.2, giving three steps and an elapsed time near 1.2.
        if (remaining <= 0.0f) {
            if (doneCallback) {
                doneCallback();
            }
            co_return;
        }
        co_await Engine::WaitForSeconds(increment);
        if (increment > 0.0f) {
            elapsed += increment;
            remaining -= increment;
        } else {
            elapsed += remaining;
            remaining = 0.0f;
        }
        if (incrementCallback) {
            incrementCallback(countUp ? elapsed : remaining);
        }
    }
}

} // namespace Utility::RoutineUtils
