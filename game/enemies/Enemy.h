#pragma once
// The component at the root of every enemy: its health, its element effects and how elements meet
// on it, its holds (immobilised, off balance, soul being pulled), its one attack on the player,
// its death and dissolution, and handing out its soul. Every hit on the enemy ends here, through
// its body parts.
//
// Resuming: when a hold ends the enemy walks on only if it is alive, was sent (Chase) and no other
// hold is left, so a waiting enemy of a later control point never starts and a dead one never
// moves.
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/core/Stream.h"
#include "engine/core/Weak.h"
#include "game/core/Updatables.h"
#include "game/data/ElementEffect.h"
#include "game/data/IDamagable.h"
#include "game/data/IHealth.h"
#include "game/enemies/EffectsProcessor.h"

#include <glm/vec3.hpp>
#include <memory>

namespace Engine::Data {
class Template;
}
namespace Data {
class PowerConfig;
}
namespace Audio {
class AudioEvent;
}

namespace Enemies {

class EnemyBody;
class EnemyMovement;
class EnemySoul;

class Enemy : public Engine::Component,
              public Data::IHealth,
              public Data::IDamagable,
              public UpdateSys::IUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_maxHealth", &Enemy::_maxHealth)
            .Field("_power", &Enemy::_power)
            .Field("_movement", &Enemy::_movement)
            .Field("_body", &Enemy::_body)
            .Field("_soulPrefab", &Enemy::_soulPrefab)
            .Field("_hitSound", &Enemy::_hitSound)
            .Field("_hitVoiceSound", &Enemy::_hitVoiceSound)
            .Field("_hitSoundsInterval", &Enemy::_hitSoundsInterval);
    }
    Engine::Result<void> Validate() const;

    Enemy();
    ~Enemy() override;

    // IHealth
    float MaxHealth() const override { return _maxHealth; }
    float CurrentHealth() const override { return _currentHealth; }
    Engine::GameObject& Root() override { return Owner(); }
    // IDamagable
    Data::IHealth& Target() override { return *this; }
    // Ignored once dead; multipliers were applied by the body part.
    void TakeDamage(float damage, Data::ElementType element) override;
    // No upper clamp, also when dead. Amounts that are not finite numbers are ignored here too.
    void Heal(float healValue) override;
    // Refused once dissolved.
    void ApplyEffect(const Data::ElementEffect& effect) override;

    // Sent after the player: SetDestination, then Move.
    void Chase(const glm::vec3& dest);
    bool HasEffect(Data::ElementType element) const { return _effectsProcessor->HasEffect(element); }
    // Dark power: no more effects, dies, the body dissolves.
    void Dissolve();
    // A soul from the soul pool, placed at the enemy in its current pose and blending into its own
    // animation; null when none can be made (no pool, or a skeleton that does not match: logged).
    EnemySoul* GetSoul();
    void SoulAbsorptionStart();
    void SoulAbsorptionEnd();

    // Bound to the body's ragdoll streams when the enemy is created.
    void OnLoseBalance();
    void OnRegainBalance();
    void StartRegaininBalance() { OnRegainBalance(); }

    void Immobilize();
    void BreakImmobilization();
    void StopMovement();
    void ContinueMovement();

    bool IsAlive() const { return _currentHealth > 0.0f; }
    bool IsImmobilized() const { return _isImmobilized; }
    bool IsDissolved() const { return _isDissolved; }
    bool HasBalance() const { return _hasBalance; }
    bool HasAttacked() const { return _attacked; }
    // Chase was called.
    bool WasSent() const { return _wasSent; }

    Engine::Stream<Data::ElementEffect>& EffectAdded() { return _effectsProcessor->EffectAdded; }
    Engine::Stream<Data::ElementEffect>& EffectRemoved() { return _effectsProcessor->EffectRemoved; }
    const EffectsProcessor& Effects() const { return *_effectsProcessor; }

    EnemyBody* Body() const { return _body.Get(); }
    EnemyMovement* Movement() const { return _movement.Get(); }
    const Data::PowerConfig* Power() const { return _power; }

    void OnSystemUpdate(float deltaTime) override;

    // Seconds a regained balance takes before the enemy walks on.
    static constexpr float RegainBalanceTime = 2.5f;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void InitializeEffectsProcessor();
    void OnImmobilizationState(bool state);
    void OnEffectAdded(const Data::ElementEffect& effect);
    void OnEffectUpdated(const Data::ElementEffect& effect);
    void OnEffectRemoved(const Data::ElementEffect& effect);
    void PlayHitSounds();
    void Die();
    void CompleteRegainingBalance();
    // Move() after a hold ended, if nothing else holds the enemy (see the header's note).
    void TryResume();
    bool CanWalk() const;

    float _maxHealth = 100.0f;
    const Data::PowerConfig* _power = nullptr;
    Engine::Weak<EnemyMovement> _movement;
    Engine::Weak<EnemyBody> _body;
    const Engine::Data::Template* _soulPrefab = nullptr;
    const Audio::AudioEvent* _hitSound = nullptr;
    const Audio::AudioEvent* _hitVoiceSound = nullptr;
    float _hitSoundsInterval = 0.6f;

    bool _isImmobilized = false;
    bool _isDissolved = false;
    bool _hasBalance = true;
    bool _attacked = false;
    float _currentHealth = 0.0f;
    // Owned here, so a hit that destroys the enemy mid-walk is seen by the processor's guard.
    std::unique_ptr<EffectsProcessor> _effectsProcessor;
    double _lastHitSoundTime = 0.0;
    bool _hitSoundPlayed = false;
    bool _isRegainingBalance = false;
    float _regainingBalanceTimer = 0.0f;
    bool _wasSent = false;
    bool _soulBeingPulled = false;
};

} // namespace Enemies
