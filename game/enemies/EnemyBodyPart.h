#pragma once
// One hit surface of an enemy, on one ragdoll bone's body (authored under the character's
// "Ragdoll" child, so that GetPhysRef<IDamagable> from the bone's collider finds it). It scales
// hits by its own multipliers and hands them to the armour attached directly to it while that
// lives, else to the enemy; a protected part also blocks effects and pushes.
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/core/Weak.h"
#include "game/data/DamageSettings.h"
#include "game/data/IDamagable.h"

#include <glm/vec3.hpp>
#include <vector>

namespace Engine::Physics {
class Rigidbody;
class Collider;
} // namespace Engine::Physics

namespace Engine::Ragdoll {
class RagdollMuscle;
}

namespace Enemies::Protection {
class ProtectiveElement;
}

namespace Enemies {

class Enemy;
class EnemyShard;

class EnemyBodyPart : public Engine::Component, public Data::IDamagable {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_enemy", &EnemyBodyPart::_enemy)
            .Field("_damageSettings", &EnemyBodyPart::_damageSettings)
            .Field("_collider", &EnemyBodyPart::_collider)
            .Field("_rigidbody", &EnemyBodyPart::_rigidbody)
            .Field("_shards", &EnemyBodyPart::_shards);
    }
    Engine::Result<void> Validate() const;

    // IDamagable
    Data::IHealth& Target() override;
    void TakeDamage(float damage, Data::ElementType element) override;
    void Heal(float healValue) override;
    void ApplyEffect(const Data::ElementEffect& effect) override;

    // A push of the part's ragdoll muscle; a protected part takes none.
    void HitMuscle(const glm::vec3& force, const glm::vec3& position);
    // Once, and only while unprotected: the shards leave the body and fly up and back.
    void BreakShards();
    // Breaks the living armour of this part with a hit of its whole health.
    void BreakProtectiveElement();
    void ToggleCollider(bool state);
    void ToggleGravity(bool state);

    // Armour attached directly to this part, and alive.
    bool IsProtected() const;
    Enemy* GetEnemy() const { return _enemy.Get(); }
    Engine::Physics::Collider* Collider() const { return _collider.Get(); }
    bool ShardsBroken() const { return _shardsBroken; }

    static constexpr float UnPin = 5.0f;
    // World direction (0, 1, -0.5) normalised, times 7.
    static glm::vec3 ShardForce();
    static constexpr glm::vec3 ShardTorque{-15.0f, 0.0f, 0.0f};

protected:
    void Start() override;

private:
    void FindProtectiveElement();

    Engine::Weak<Enemy> _enemy;
    Data::DamageSettings _damageSettings;
    Engine::Weak<Engine::Physics::Collider> _collider;
    Engine::Weak<Engine::Physics::Rigidbody> _rigidbody;
    std::vector<Engine::Weak<EnemyShard>> _shards;

    bool _hasProtection = false;
    bool _protectionLooked = false;
    Engine::Weak<Protection::ProtectiveElement> _protectiveElement;
    Engine::Weak<Engine::Ragdoll::RagdollMuscle> _muscle;
    bool _shardsBroken = false;
};

} // namespace Enemies
