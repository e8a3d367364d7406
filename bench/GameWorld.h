#pragma once
// The game's headless world for benchmarks: the asset roots, every type the app registers, fresh
// update systems, the engine services in their frame stages (no audio device) and the game's
// physics layers, as the app has them before its first scene.
#include "engine/core/Subscription.h"

namespace Bench {

// False when the game's physics layers can't be applied (the world then differs from the game's).
bool StartGameWorld(Engine::DisposableGroup& services);

} // namespace Bench
