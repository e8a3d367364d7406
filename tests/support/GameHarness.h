#pragma once
// Game test harness: the engine harness plus a fresh update system and tick system, started the
// way the app starts them after the first scene.
#include "tests/support/Harness.h"

namespace TestHarness {

// ResetWorld(), then the update system and tick update system reset and started again.
void ResetGame();

} // namespace TestHarness
