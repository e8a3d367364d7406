/*
 * Ties each concrete hand component, input panel and helper to the string name under which the
 * data registry knows it. The list is written out by hand, so a new component needs both its
 * include and its own call.
 */
#include "game/hands/Registration.h"

#include "engine/data/Registry.h"
#include "game/hands/Aim.h"
#include "game/hands/AimHandController.h"
#include "game/hands/BoxHitDetector.h"
#include "game/hands/DarkPowerHand.h"
#include "game/hands/FirePowerHand.h"
#include "game/hands/FullScreenInput.h"
#include "game/hands/HandInput.h"
#include "game/hands/InputPanel.h"
#include "game/hands/PowerHand.h"
#include "game/hands/Projectile.h"
#include "game/hands/PulsatingLaserHand.h"
#include "game/hands/TapHandController.h"
#include "game/hands/ThrowingHandModel.h"
#include "game/hands/WaterPowerHand.h"

namespace Hands {

void RegisterTypes() {
    using Engine::Data::Registry;
    // The name is a separate string, so renaming a class leaves its registered name as it was.
    // TapHand has no entry because its Id and Tap are pure virtual and it can't be created itself;
    // a concrete tap hand would need its own.
    Registry::RegisterComponent<HandInput>("HandInput");
    Registry::RegisterComponent<FullScreenInput>("FullScreenInput");
    Registry::RegisterComponent<InputPanel>("InputPanel");
    Registry::RegisterComponent<Aim>("Aim");
    Registry::RegisterComponent<AimHandController>("AimHandController");
    Registry::RegisterComponent<TapHandController>("TapHandController");
    Registry::RegisterComponent<ThrowingHandModel>("ThrowingHandModel");
    Registry::RegisterComponent<PowerHand>("PowerHand");
    Registry::RegisterComponent<FirePowerHand>("FirePowerHand");
    Registry::RegisterComponent<BoxHitDetector>("BoxHitDetector");
    Registry::RegisterComponent<WaterPowerHand>("WaterPowerHand");
    Registry::RegisterComponent<DarkPowerHand>("DarkPowerHand");
    Registry::RegisterComponent<PulsatingLaserHand>("PulsatingLaserHand");
    Registry::RegisterComponent<Projectile>("Projectile");
}

} // namespace Hands
