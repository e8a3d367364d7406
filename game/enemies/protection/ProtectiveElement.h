#pragma once
// A breakable piece of armour (helmet, plate, shield) on one body part. While it is alive, hits on
// that part land on it instead of the enemy and the part blocks effects and pushes. It has its own
// health and multipliers; its shards fly off as it loses health (or all at once when it breaks),
// then shrink away.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "game/audio/AudioEvent.h"
#include "game/core/Updatables.h"
#include "game/data/DamageSettings.h"
#include "game/data/IDamagable.h"
#include "game/data/IHealth.h"

#include <glm/vec3.hpp>
#include <vector>

namespace Engine::Physics {
class Rigidbody;
class Collider;
} // namespace Engine::Physics

namespace Enemies::Protection {

// One piece of an armour; rides on it (kinematic, no collider) until it flies off.
class ProtectiveElementShard : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b);

    void TogglePhysics(bool state);
    // An impulse on its rigid body.
    void AddImpulse(const glm::vec3& impulse);

private:
    void Awake() override;

    Engine::Weak<Engine::Physics::Rigidbody> _rigidody;
    Engine::Weak<Engine::Physics::Collider> _collider;
};

template <class B>
void ProtectiveElementShard::Describe(B& b) {
    b.Field("_rigidody", &ProtectiveElementShard::_rigidody)
        .Field("_collider", &ProtectiveElementShard::_collider);
}

class ProtectiveElement : public Engine::Component,
                          public Data::IHealth,
                          public Data::IDamagable,
                          public UpdateSys::IUpdatable {
public:
    template <class B>
    static void Describe(B& b);
    Engine::Result<void> Validate() const;

    // IHealth
    float MaxHealth() const override { return _maxHealth; }
    float CurrentHealth() const override { return _currentHealth; }
    Engine::GameObject& Root() override { return Owner(); }
    // IDamagable
    Data::IHealth& Target() override { return *this; }
    void TakeDamage(float damage, Data::ElementType element) override;
    void Heal(float healValue) override { _currentHealth += healValue; }
    void ApplyEffect(const Data::ElementEffect&) override {}

    bool IsAlive() const { return _isAlive; }
    void OnSystemUpdate(float deltaTime) override;

protected:
    void Start() override;
    // The start hook and the break; a shield extends both.
    virtual void OnStartHook();
    virtual void Break();

private:
    void BreakNextShards();
    void FlyAway(ProtectiveElementShard& shard);
    void StartShrinking();

    float _maxHealth = 50.0f;
    Data::DamageSettings _damageSettings;
    std::vector<Engine::Weak<ProtectiveElementShard>> _shards;
    bool _gradualBreaking = true;
    float _pushForce = 5.0f;
    float _fadeoutDelay = 0.8f;
    float _fadeoutDuration = 0.5f;
    const Audio::AudioEvent* _breakSound = nullptr;

    bool _isAlive = true;
    float _currentHealth = 0.0f;
    float _fadeoutTimer = 0.0f;
    float _fadeoutStartTime = 0.0f;
    glm::vec3 _startScale{1.0f};
    int _nextShard = 0;
    bool _hasSound = false;
};

template <class B>
void ProtectiveElement::Describe(B& b) {
    b.Field("_maxHealth", &ProtectiveElement::_maxHealth)
        .Field("_damageSettings", &ProtectiveElement::_damageSettings)
        .Field("_shards", &ProtectiveElement::_shards)
        .Field("_gradualBreaking", &ProtectiveElement::_gradualBreaking)
        .Field("_pushForce", &ProtectiveElement::_pushForce)
        .Field("_fadeoutDelay", &ProtectiveElement::_fadeoutDelay)
        .Field("_fadeoutDuration", &ProtectiveElement::_fadeoutDuration)
        .Field("_breakSound", &ProtectiveElement::_breakSound);
}

} // namespace Enemies::Protection
