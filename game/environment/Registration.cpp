/*
 * Hands the environment's component types to the data registry, one call per type, each under a
 * text name identical to its class name.
 */
#include "game/environment/Registration.h"

#include "engine/audio/AudioSource.h"
#include "engine/data/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/AudioEvent.h"
#include "game/environment/Box.h"
#include "game/environment/BreakableObstacle.h"
#include "game/environment/Coin.h"
#include "game/environment/DeathTrigger.h"
#include "game/environment/ElectricityTower.h"
#include "game/environment/Gidrant.h"
#include "game/environment/GidrantBreakAnimation.h"
#include "game/fx/PowerRayFX.h"

namespace Envirnoment {

void RegisterTypes() {
    using Engine::Data::Registry;
    // Obstacle has no entry of its own: its Break is pure virtual, so it cannot be created by
    // itself. Derived types such as Gidrant include its fields by calling Obstacle::Describe in
    // their own Describe.
    Registry::RegisterComponent<BreakableObstacle>("BreakableObstacle");
    Registry::RegisterComponent<Box>("Box");
    Registry::RegisterComponent<Coin>("Coin");
    Registry::RegisterComponent<DeathTrigger>("DeathTrigger");
    Registry::RegisterComponent<Gidrant>("Gidrant");
    Registry::RegisterComponent<GidrantBreakAnimation>("GidrantBreakAnimation");
    Registry::RegisterComponent<ElectricityTower>("ElectricityTower");
}

} // namespace Envirnoment
