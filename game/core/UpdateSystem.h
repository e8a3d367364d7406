#pragma once
// The central per-frame dispatcher: one update pass then one second-update pass per frame, one
// fixed pass per physics step and one late pass per frame after all per-frame work.
//
// Iteration rules:
//  - Start and Stop are buffered; they take effect at the start of the next pass of that list.
//    An element started during a pass is first called in the next pass; one stopped during a pass
//    may still be called in the current one. The last of Start/Stop before a pass wins.
//  - Members are called in registration order, so two runs of the same input behave the same.
//  - A call that throws is logged with the pass prefix and the element leaves that list before
//    its next pass, unless it is started again first.
//  - An element that is destroyed leaves every list at once and is never called again.
#include "game/core/Updatables.h"

namespace UpdateSys {

class UpdateSystem {
public:
    // Multiplies the delta of every pass. Nothing in the game changes it.
    static inline float TimeScale = 1.0f;
    // Sum of the scaled frame deltas of the update pass since start.
    static inline float TimeTotal = 0.0f;

    static void StartUpdate(IUpdatable* element);
    static void StopUpdate(IUpdatable* element);
    static void StartSecondUpdate(ISecondUpdatable* element);
    static void StopSecondUpdate(ISecondUpdatable* element);
    static void StartFixedUpdate(IFixedUpdatable* element);
    static void StopFixedUpdate(IFixedUpdatable* element);
    static void StartLateUpdate(ILateUpdatable* element);
    static void StopLateUpdate(ILateUpdatable* element);

    // Starts the per-frame, physics-step and late routines. Runs once; later calls do nothing.
    static void Init();
    static bool IsInitialized();

    // The routines' bodies, exposed for drivers that run passes directly.
    static void RunFrame(float frameDelta);
    static void RunFixed(float fixedDelta);
    static void RunLate(float frameDelta);

    // Registered members of each list after the last pass (buffers not applied).
    static int UpdateCount();
    static int SecondUpdateCount();
    static int FixedUpdateCount();
    static int LateUpdateCount();

    // Forgets every registration and ends the routines; for tests and restarts.
    static void Reset();

private:
    friend class IAnyUpdatable;
    static void Forget(IAnyUpdatable* element);
};

} // namespace UpdateSys
