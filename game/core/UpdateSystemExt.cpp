/*
 * Starts or stops an element in each pass whose contract it implements, by testing its base
 * pointer against the five contracts in turn.
 */
#include "game/core/UpdateSystemExt.h"

namespace UpdateSys {

void UpdateSystemExt::StartAllUpdates(IAnyUpdatable* e) {
    // IAnyUpdatable is a virtual base, so only dynamic_cast can go down from it; a null element
    // fails each test and nothing happens.
    if (auto* u = dynamic_cast<IUpdatable*>(e)) {
        StartUpdate(u);
    }
    if (auto* u = dynamic_cast<ISecondUpdatable*>(e)) {
        StartSecondUpdate(u);
    }
    if (auto* u = dynamic_cast<IFixedUpdatable*>(e)) {
        StartFixedUpdate(u);
    }
    if (auto* u = dynamic_cast<ILateUpdatable*>(e)) {
        StartLateUpdate(u);
    }
    if (auto* u = dynamic_cast<ITickUpdatable*>(e)) {
        StartTickUpdate(u);
    }
}

// Sends a stop for implemented contracts even if they were never started.
void UpdateSystemExt::StopAllUpdates(IAnyUpdatable* e) {
    if (auto* u = dynamic_cast<IUpdatable*>(e)) {
        StopUpdate(u);
    }
    if (auto* u = dynamic_cast<ISecondUpdatable*>(e)) {
        StopSecondUpdate(u);
    }
    if (auto* u = dynamic_cast<IFixedUpdatable*>(e)) {
        StopFixedUpdate(u);
    }
    if (auto* u = dynamic_cast<ILateUpdatable*>(e)) {
        StopLateUpdate(u);
    }
    if (auto* u = dynamic_cast<ITickUpdatable*>(e)) {
        StopTickUpdate(u);
    }
}

} // namespace UpdateSys
