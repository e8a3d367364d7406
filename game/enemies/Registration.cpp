#include "game/enemies/Registration.h"

#include "engine/animation/Animator.h"
#include "engine/animation/OverrideSet.h"
#include "engine/animation/ragdoll/RagdollController.h"
#include "engine/data/Registry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "game/audio/AudioEvent.h"
#include "game/data/PowerConfig.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyBodyPart.h"
#include "game/enemies/EnemyModel.h"
#include "game/enemies/EnemyMovement.h"
#include "game/enemies/EnemyShard.h"
#include "game/enemies/EnemySoul.h"
#include "game/enemies/NavMeshMovement.h"
#include "game/enemies/PhysicsMovement.h"
#include "game/enemies/fx/EnemyFX.h"

namespace Enemies {

void RegisterTypes() {
    using Engine::Data::Registry;
    Registry::RegisterComponent<NavMeshMovement>("NavMeshMovement");
    Registry::RegisterComponent<PhysicsMovement>("PhysicsMovement");
    Registry::RegisterComponent<Enemy>("Enemy");
    Registry::RegisterComponent<EnemyBody>("EnemyBody");
    Registry::RegisterComponent<EnemyBodyPart>("EnemyBodyPart");
    Registry::RegisterComponent<EnemyModel>("EnemyModel");
    Registry::RegisterComponent<EnemyShard>("EnemyShard");
    Registry::RegisterComponent<EnemySoul>("EnemySoul");
}

} // namespace Enemies
