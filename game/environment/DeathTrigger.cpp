/*
 * Looks up the damageable behind a collider that enters the volume and deals it a hit as large as
 * its target's current health.
 */
#include "game/environment/DeathTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/data/IDamagable.h"
#include "game/data/IHealth.h"
#include "game/utility/ReferencingUtility.h"

namespace Envirnoment {

void DeathTrigger::OnTriggerEnter(Engine::Physics::Collider& other) {
    Data::IDamagable* damagable = Utility::ReferencingUtility::GetPhysRef<Data::IDamagable>(other);
    if (damagable == nullptr) {
        return;
    }
    damagable->TakeDamage(damagable->Target().CurrentHealth(), Data::ElementType::Other);
    // Switched off last, so the hit is dealt while the object is still active.
    other.Owner().SetActive(false);
}

} // namespace Envirnoment
