#pragma once
// The main-thread dispatcher: endless routines that run once per physics step, once per frame
// and once per frame after all per-frame work (late). The frame loop runs the phases in order.
#include <functional>

namespace Engine {

enum class Phase { FixedStep, Update, Late };

namespace MainThreadDispatcher {

// Starts a routine that runs in every `phase` from the next one on, for the rest of the process.
void StartEndless(Phase phase, std::function<void()> routine);
void Run(Phase phase);
int RoutineCount(Phase phase);
// Drops every routine; for tests and for restarting the application.
void Reset();

} // namespace MainThreadDispatcher

} // namespace Engine
