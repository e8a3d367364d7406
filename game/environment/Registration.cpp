#include "game/environment/Registration.h"

#include "engine/data/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/AudioEvent.h"
#include "game/environment/Box.h"
#include "game/environment/BreakableObstacle.h"
#include "game/environment/Coin.h"
#include "game/environment/DeathTrigger.h"

namespace Envirnoment {

void RegisterTypes() {
    using Engine::Data::Registry;
    Registry::RegisterComponent<BreakableObstacle>("BreakableObstacle");
    Registry::RegisterComponent<Box>("Box");
    Registry::RegisterComponent<Coin>("Coin");
    Registry::RegisterComponent<DeathTrigger>("DeathTrigger");
}

} // namespace Envirnoment
