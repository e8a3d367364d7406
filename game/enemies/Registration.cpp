/*
 * Ties the enemy component classes to the names the data registry knows them by, one call per
 * class. The movement headers and EnemySoul.h only forward-declare the engine types their Weak
 * fields point to, so the engine headers are included here to make those types complete where the
 * registration templates are instantiated.
 */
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
#include "game/enemies/fx/AnimationEnemyFX.h"
#include "game/enemies/fx/DissolveEnemyFX.h"
#include "game/enemies/fx/ElectricityEnemyFX.h"
#include "game/enemies/fx/EnemyFX.h"
#include "game/enemies/fx/FireEnemyFX.h"
#include "game/enemies/fx/ParticlesEnemyFX.h"
#include "game/enemies/fx/WaterEnemyFX.h"
#include "game/enemies/protection/ProtectiveElement.h"
#include "game/enemies/protection/Shield.h"

namespace Enemies {

// A new concrete component needs its header above and a line here. The abstract base EnemyFX has
// no line, since it can't be instantiated; its concrete effects are registered instead.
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
    // The name leaves out the nested namespace, here and for the FX classes below, so two classes
    // with the same name in different namespaces would ask for the same string.
    Registry::RegisterComponent<Protection::ProtectiveElementShard>("ProtectiveElementShard");
    Registry::RegisterComponent<Protection::ProtectiveElement>("ProtectiveElement");
    Registry::RegisterComponent<Protection::Shield>("Shield");
    Registry::RegisterComponent<FX::ParticlesEnemyFX>("ParticlesEnemyFX");
    Registry::RegisterComponent<FX::FireEnemyFX>("FireEnemyFX");
    Registry::RegisterComponent<FX::ElectricityEnemyFX>("ElectricityEnemyFX");
    Registry::RegisterComponent<FX::WaterEnemyFX>("WaterEnemyFX");
    Registry::RegisterComponent<FX::DissolveEnemyFX>("DissolveEnemyFX");
    Registry::RegisterComponent<FX::AnimationEnemyFX>("AnimationEnemyFX");
}

} // namespace Enemies
