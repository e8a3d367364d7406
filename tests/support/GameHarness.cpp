/*
 * Clears the world first, then resets both update systems before either starts, so neither Init
 * runs beside leftover state.
 */
#include "tests/support/GameHarness.h"

#include "game/core/TickUpdateSystem.h"
#include "game/core/UpdateSystem.h"

namespace TestHarness {

void ResetGame() {
    ResetWorld();
    UpdateSys::UpdateSystem::Reset();
    UpdateSys::TickUpdateSystem::Reset();
    UpdateSys::UpdateSystem::Init();
    UpdateSys::TickUpdateSystem::Init();
}

} // namespace TestHarness
