#pragma once
// Registration shorthands called on the component itself: UpdateSystemExt::StartUpdate(this).
#include "game/core/TickUpdateSystem.h"
#include "game/core/UpdateSystem.h"

namespace UpdateSys {

struct UpdateSystemExt {
    static void StartUpdate(IUpdatable* e) { UpdateSystem::StartUpdate(e); }
    static void StopUpdate(IUpdatable* e) { UpdateSystem::StopUpdate(e); }
    static void StartSecondUpdate(ISecondUpdatable* e) { UpdateSystem::StartSecondUpdate(e); }
    static void StopSecondUpdate(ISecondUpdatable* e) { UpdateSystem::StopSecondUpdate(e); }
    static void StartFixedUpdate(IFixedUpdatable* e) { UpdateSystem::StartFixedUpdate(e); }
    static void StopFixedUpdate(IFixedUpdatable* e) { UpdateSystem::StopFixedUpdate(e); }
    static void StartLateUpdate(ILateUpdatable* e) { UpdateSystem::StartLateUpdate(e); }
    static void StopLateUpdate(ILateUpdatable* e) { UpdateSystem::StopLateUpdate(e); }
    static void StartTickUpdate(ITickUpdatable* e) { TickUpdateSystem::StartTickUpdate(e); }
    static void StopTickUpdate(ITickUpdatable* e) { TickUpdateSystem::StopTickUpdate(e); }

    // Every pass whose contract the element implements, in the order update, second update,
    // fixed, late, tick.
    static void StartAllUpdates(IAnyUpdatable* e);
    static void StopAllUpdates(IAnyUpdatable* e);
};

} // namespace UpdateSys
