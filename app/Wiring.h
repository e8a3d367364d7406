#pragma once
// Everything the game registers and installs before its first scene loads.
#include "engine/core/Subscription.h"

namespace App {

// Registers every component and asset type with the data registry.
void RegisterTypes();
// The engine services in their frame stages (owned by `lifetime`: they run until it ends), the
// start-up hooks, the profile and the scene source. The one place anything is put into the frame.
void InstallServices(Engine::DisposableGroup& lifetime);

} // namespace App
