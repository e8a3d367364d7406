#include "game/hands/Registration.h"

#include "engine/data/Registry.h"
#include "game/hands/Aim.h"
#include "game/hands/AimHandController.h"
#include "game/hands/FullScreenInput.h"
#include "game/hands/HandInput.h"
#include "game/hands/InputPanel.h"
#include "game/hands/TapHandController.h"
#include "game/hands/ThrowingHandModel.h"

namespace Hands {

void RegisterTypes() {
    using Engine::Data::Registry;
    Registry::RegisterComponent<HandInput>("HandInput");
    Registry::RegisterComponent<FullScreenInput>("FullScreenInput");
    Registry::RegisterComponent<InputPanel>("InputPanel");
    Registry::RegisterComponent<Aim>("Aim");
    Registry::RegisterComponent<AimHandController>("AimHandController");
    Registry::RegisterComponent<TapHandController>("TapHandController");
    Registry::RegisterComponent<ThrowingHandModel>("ThrowingHandModel");
}

} // namespace Hands
