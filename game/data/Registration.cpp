/*
 * Enters PowerConfig and the Ray, Dark, MetalLiquid, PulsatingLaser, Earth, Knife and Air configs
 * in the data registry, each under a text name spelled exactly like its class, so that renaming a
 * class here leaves its registered name untouched.
 */
#include "game/data/Registration.h"

#include "engine/data/Registry.h"
#include "game/data/PowerConfig.h"

namespace Data {

void RegisterTypes() {
    using Engine::Data::Registry;
    Registry::RegisterAsset<PowerConfig>("PowerConfig");
    Registry::RegisterAsset<RayPowerConfig>("RayPowerConfig");
    Registry::RegisterAsset<DarkPowerConfig>("DarkPowerConfig");
    Registry::RegisterAsset<MetalLiquidPowerConfig>("MetalLiquidPowerConfig");
    Registry::RegisterAsset<PulsatingLaserPowerConfig>("PulsatingLaserPowerConfig");
    Registry::RegisterAsset<EarthPowerConfig>("EarthPowerConfig");
    Registry::RegisterAsset<KnifePowerConfig>("KnifePowerConfig");
    Registry::RegisterAsset<AirPowerConfig>("AirPowerConfig");
}

} // namespace Data
