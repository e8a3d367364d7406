/*
 * Ties the effect components, from both the Particles and the FX namespaces, to the string names
 * they are registered under, so a class can be renamed in code while its registered name stays.
 */
#include "game/fx/Registration.h"

#include "engine/data/Registry.h"
#include "game/fx/BeamStatic.h"
#include "game/fx/ParticleFX.h"
#include "game/fx/ParticleSetup.h"
#include "game/fx/PowerRayFX.h"

namespace FX {

void RegisterTypes() {
    Engine::Data::Registry::RegisterComponent<Particles::ParticleFX>("ParticleFX");
    Engine::Data::Registry::RegisterComponent<Particles::ParticleGroupSetup>("ParticleGroupSetup");
    Engine::Data::Registry::RegisterComponent<Particles::ParticleSetup>("ParticleSetup");
    Engine::Data::Registry::RegisterComponent<PowerRayFX>("PowerRayFX");
    Engine::Data::Registry::RegisterComponent<BeamStatic>("BeamStatic");
}

} // namespace FX
