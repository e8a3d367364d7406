#include "game/enemies/Registration.h"

#include "engine/data/Registry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/NavMeshMovement.h"
#include "game/enemies/PhysicsMovement.h"

namespace Enemies {

void RegisterTypes() {
    using Engine::Data::Registry;
    Registry::RegisterComponent<NavMeshMovement>("NavMeshMovement");
    Registry::RegisterComponent<PhysicsMovement>("PhysicsMovement");
}

} // namespace Enemies
