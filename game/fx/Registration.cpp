/*
 * Ties the effect components to their names in the data registry; the names are literals, so
 * renaming a class leaves them unchanged.
 */
#include "game/fx/Registration.h"

#include "engine/data/Registry.h"
#include "game/fx/ParticleFX.h"
#include "game/fx/ParticleSetup.h"

namespace FX {

void RegisterTypes() {
    Engine::Data::Registry::RegisterComponent<Particles::ParticleFX>("ParticleFX");
    Engine::Data::Registry::RegisterComponent<Particles::ParticleGroupSetup>("ParticleGroupSetup");
    Engine::Data::Registry::RegisterComponent<Particles::ParticleSetup>("ParticleSetup");
}

} // namespace FX
