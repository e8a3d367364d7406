/*
 * Counts down each element's remaining time once per frame and calls it when that runs out.
 * Elements wait in a PassList, which handles changes and exceptions during a pass; Init() hooks
 * RunPass() into the update phase.
 */
#include "game/core/TickUpdateSystem.h"

#include "engine/core/Phases.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/core/PassList.h"

namespace UpdateSys {
namespace {

constexpr unsigned TickBit = 1u << 4;

struct State {
    detail::PassList<ITickUpdatable> Tick;
    bool Initialized = false;
    Engine::Subscription Routine; // ended by Reset
};

// Built on first use, so elements can register before Init().
State& S() {
    static State s;
    return s;
}

} // namespace

void TickUpdateSystem::StartTickUpdate(ITickUpdatable* e) {
    S().Tick.Start(e, e);
    e->_registrations |= TickBit;
}

void TickUpdateSystem::StopTickUpdate(ITickUpdatable* e) {
    S().Tick.Stop(e, e);
    // Stopping leaves a pointer to the element in the remove buffer until the next pass, and the
    // bit is set here as well, not cleared.
    e->_registrations |= TickBit;
}

void TickUpdateSystem::RunPass(float dt) {
    S().Tick.Run("[Update] Unhandled ex:: ", [dt](ITickUpdatable* e) {
        // With 0.01 s left and a 0.03 s frame this gives -0.02, so the element is called. At a
        // rate of 0.5 the next wait is then 0.48 to 0.52 s. The callback receives the frame's
        // delta, not the time since its last call.
        float remaining = e->TimeBeforeTickUpdate() - dt;
        if (remaining <= 0.0f) {
            e->OnSystemTickUpdate(dt);
            // The overshoot is dropped, not carried into the next interval.
            remaining =
                e->UpdateTickRate() + Engine::Random::Range(DistributionMinRange, DistributionMaxRange);
        }
        // Written after the callback, so a remaining time that the callback sets on its own
        // element is overwritten.
        e->TimeBeforeTickUpdate(remaining);
    });
}

void TickUpdateSystem::Init() {
    if (S().Initialized) {
        return;
    }
    S().Initialized = true;
    S().Routine = Engine::MainThreadDispatcher::StartEndless(Engine::Phase::Update,
                                                             [] { RunPass(Engine::Time::DeltaTime()); });
}

bool TickUpdateSystem::IsInitialized() {
    return S().Initialized;
}
// Counts merged members only; a new registration shows up after the next pass.
int TickUpdateSystem::Count() {
    return static_cast<int>(S().Tick.Members.Count());
}

// Drops members and pending changes and ends the routine; clearing the flag lets Init() start a
// new one.
void TickUpdateSystem::Reset() {
    S().Tick.Clear();
    S().Routine.Dispose();
    S().Initialized = false;
}

void TickUpdateSystem::Forget(IAnyUpdatable* e) {
    S().Tick.Forget(e);
}

} // namespace UpdateSys
