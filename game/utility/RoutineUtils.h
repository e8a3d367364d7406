#pragma once
// Timed callbacks as routines; start them on the component that owns the wait:
//   StartRoutine(Utility::RoutineUtils::StartWaiting(2.0f, [this] { Close(); }));
// They stop with their owner, like every routine.
#include "engine/core/Routine.h"

#include <functional>

namespace Utility::RoutineUtils {

// Waits `time` seconds of game time, then calls `doneCallback`.
Engine::Routine StartWaiting(float time, std::function<void()> doneCallback);

// Counts `time` down in steps of `increment` seconds, calling `incrementCallback` after each step
// with the elapsed time (countUp) or the remaining time (which may end below 0), then `doneCallback`.
// With `time` <= 0 the done callback runs at once, with no step. A step of 0 or less would never
// end the count, so the remaining time is then treated as over at the first step.
Engine::Routine StartWaiting(float time, std::function<void()> doneCallback, float increment,
                             std::function<void(float)> incrementCallback, bool countUp);

} // namespace Utility::RoutineUtils
