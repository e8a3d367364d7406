/*
 * Routes what hits one bone either to the armour on it or to the enemy. IsProtected is the gate:
 * while it holds, armour takes the damage, and effects, pushes and shard breaking are refused;
 * healing passes regardless. The armour is looked up at Start, or earlier if something asks first,
 * and its death opens the gate without any further call. That is why armour has to be broken
 * before shards when both should go at once.
 */
#include "game/enemies/EnemyBodyPart.h"

#include "engine/animation/ragdoll/RagdollMuscle.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyShard.h"
#include "game/enemies/protection/ProtectiveElement.h"

#include <cstdlib>
#include <glm/geometric.hpp>

namespace Enemies {

// A part may have no shards at all, but a listed one must be set. Armour and muscle are not
// checked here because they are looked up at run time.
Engine::Result<void> EnemyBodyPart::Validate() const {
    using R = Engine::Result<void>;
    if (!_enemy) {
        return R::Failure("_enemy is not set: a body part hands its hits to its enemy");
    }
    if (!_collider) {
        return R::Failure("_collider is not set: a body part needs the bone's collider");
    }
    if (!_rigidbody) {
        return R::Failure("_rigidbody is not set: a body part needs the bone's rigid body");
    }
    for (std::size_t i = 0; i < _shards.size(); ++i) {
        if (!_shards[i]) {
            return R::Failure("_shards[" + std::to_string(i) + "] is not set");
        }
    }
    return R::Success();
}

glm::vec3 EnemyBodyPart::ShardForce() {
    // The direction has length 1.118, so it normalises to about (0, 0.894, -0.447) and the result
    // is about (0, 6.26, -3.13).
    return glm::normalize(glm::vec3(0.0f, 1.0f, -0.5f)) * 7.0f;
}

void EnemyBodyPart::Start() {
    // Searches again even if an early hit has already caused a look.
    FindProtectiveElement();
}

// The first armour on this object or its active descendants, kept only when it hangs directly
// under this part (a grandchild belongs to another part of the rig).
void EnemyBodyPart::FindProtectiveElement() {
    // Set before the search, so finding nothing also counts as having looked and IsProtected does
    // not search on every hit.
    _protectionLooked = true;
    _protectiveElement.Reset();
    Protection::ProtectiveElement* found = Owner().GetComponentInChildren<Protection::ProtectiveElement>();
    if (found != nullptr && found->GetTransform().Parent() == &GetTransform()) {
        _protectiveElement.Reset(found);
    }
    _hasProtection = static_cast<bool>(_protectiveElement);
}

bool EnemyBodyPart::IsProtected() const {
    if (!_protectionLooked) {
        const_cast<EnemyBodyPart*>(this)->FindProtectiveElement(); // hit before its first frame
    }
    // A part that had no armour at the last look answers here without touching the weak reference.
    if (!_hasProtection) {
        return false;
    }
    Protection::ProtectiveElement* element = _protectiveElement.Get();
    // Destroyed armour and armour without health both count as no protection, so _hasProtection
    // need not be reset when it breaks.
    return element != nullptr && element->IsAlive();
}

Data::IHealth& EnemyBodyPart::Target() {
    Enemy* enemy = _enemy.Get();
    if (enemy == nullptr) {
        // Load refuses a part without an enemy and both die together; this is a misuse.
        std::abort();
    }
    return *enemy;
}

void EnemyBodyPart::TakeDamage(float damage, Data::ElementType element) {
    // The part's multiplier applies whoever takes the hit: 10 damage at a multiplier of 1.5
    // arrives as 15 at the armour or at the enemy.
    const float scaled = damage * _damageSettings.GetMultiplier(element);
    if (IsProtected()) {
        if (Protection::ProtectiveElement* armour = _protectiveElement.Get()) {
            armour->TakeDamage(scaled, element);
        }
        // No remainder is passed on: a scaled hit of 50 on armour with 10 health sends nothing
        // from here to the enemy.
        return;
    }
    if (Enemy* enemy = _enemy.Get()) {
        enemy->TakeDamage(scaled, element);
    }
}

// Neither scaled nor stopped by armour, unlike damage.
void EnemyBodyPart::Heal(float healValue) {
    if (Enemy* enemy = _enemy.Get()) {
        enemy->Heal(healValue);
    }
}

void EnemyBodyPart::ApplyEffect(const Data::ElementEffect& effect) {
    if (IsProtected()) {
        return;
    }
    if (Enemy* enemy = _enemy.Get()) {
        enemy->ApplyEffect(effect);
    }
}

void EnemyBodyPart::HitMuscle(const glm::vec3& force, const glm::vec3& position) {
    if (IsProtected()) {
        return;
    }
    // Looked up on the first push that gets through and then kept; while none is found, each push
    // looks again.
    if (!_muscle) {
        _muscle.Reset(Owner().GetComponent<Engine::Ragdoll::RagdollMuscle>());
    }
    if (Engine::Ragdoll::RagdollMuscle* muscle = _muscle.Get()) {
        muscle->Hit(UnPin, force, position);
    }
}

void EnemyBodyPart::BreakShards() {
    // A refusal because of armour leaves the flag unset, so a later call can still release the
    // shards once the armour is gone.
    if (_shardsBroken || IsProtected()) {
        return;
    }
    _shardsBroken = true;
    const glm::vec3 force = ShardForce();
    for (const auto& weak : _shards) {
        EnemyShard* shard = weak.Get();
        if (shard == nullptr) {
            continue;
        }
        shard->GetTransform().SetParent(nullptr, true);
        // Must come before the pushes: the shard is kinematic until now, and a kinematic body does
        // not react to forces.
        shard->TogglePhysics(true);
        shard->AddForce(force, Engine::Physics::ForceMode::Impulse);
        shard->AddTorque(ShardTorque, Engine::Physics::ForceMode::Impulse);
    }
}

void EnemyBodyPart::BreakProtectiveElement() {
    if (!IsProtected()) {
        return;
    }
    if (Protection::ProtectiveElement* armour = _protectiveElement.Get()) {
        // Goes straight to the armour, so the part's multipliers cannot shrink the blow: armour
        // with 30 health left is dealt 30.
        armour->TakeDamage(armour->CurrentHealth(), Data::ElementType::Other);
    }
}

void EnemyBodyPart::ToggleCollider(bool state) {
    if (Engine::Physics::Collider* collider = _collider.Get()) {
        collider->SetEnabled(state);
    }
}

void EnemyBodyPart::ToggleGravity(bool state) {
    if (Engine::Physics::Rigidbody* body = _rigidbody.Get()) {
        body->SetUseGravity(state);
    }
}

} // namespace Enemies
