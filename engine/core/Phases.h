#pragma once
// The main-thread dispatcher: endless routines that run once per physics step, once per frame
// and once per frame after all per-frame work (late). The frame loop runs the phases in order.
//
// A routine runs until its subscription ends, so it lives exactly as long as its owner keeps the
// subscription. One started during its phase first runs in the next one; one ended during its
// phase is not called again.
#include "engine/core/Subscription.h"

#include <functional>

namespace Engine {

enum class Phase { FixedStep, Update, Late };

namespace MainThreadDispatcher {

// Starts a routine that runs in every `phase` from the next one on.
Subscription StartEndless(Phase phase, std::function<void()> routine);
void Run(Phase phase);
// Routines running in `phase` (ended ones are not counted).
int RoutineCount(Phase phase);

} // namespace MainThreadDispatcher

} // namespace Engine
