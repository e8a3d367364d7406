/*
 * Runs one enemy's life: each tick advances its effects, then its single attack and then its
 * recovery from a fall. Effects come in through ApplyEffect, pass through the processor and return
 * as stream notifications, where elements react to each other and may cause damage. The holds are
 * separate flags that CanWalk combines, and each release goes through TryResume, so ending one
 * cannot override another. Publishing or taking damage can destroy the enemy, so code that goes on
 * afterwards checks a weak reference to itself first.
 */
#include "game/enemies/Enemy.h"

#include "engine/animation/ragdoll/RagdollController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Asset.h"
#include "game/audio/AudioEventExt.h"
#include "game/core/Hub.h"
#include "game/core/UpdateSystemExt.h"
#include "game/data/PowerConfig.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyMovement.h"
#include "game/enemies/EnemySoul.h"
#include "game/levels/DynamicObjectsHandler.h"
#include "game/pooling/PoolingExt.h"
#include "game/utility/EngineExt.h"

#include <cmath>

namespace Enemies {

using Data::ElementType;

// The processor and the enemy's own handlers exist from construction, so whoever subscribes to the
// enemy's effects later, in whatever order objects wake, runs after the enemy's reactions.
Enemy::Enemy() : _effectsProcessor(std::make_unique<EffectsProcessor>(*this)) {
    InitializeEffectsProcessor();
}

Enemy::~Enemy() = default;

Engine::Result<void> Enemy::Validate() const {
    using R = Engine::Result<void>;
    // Written as a negated comparison so that NaN fails too, since every comparison with NaN is
    // false; the second test rejects infinity.
    if (!(_maxHealth > 0.0f) || !std::isfinite(_maxHealth)) {
        return R::Failure("_maxHealth must be above 0");
    }
    if (!(_hitSoundsInterval >= 0.0f) || !std::isfinite(_hitSoundsInterval)) {
        return R::Failure("_hitSoundsInterval must be 0 or more seconds");
    }
    if (_power == nullptr) {
        return R::Failure("_power is not set: the soul would give no power");
    }
    if (!_movement) {
        return R::Failure("_movement is not set: the enemy needs its movement component");
    }
    if (!_body) {
        return R::Failure("_body is not set: the enemy needs its body");
    }
    if (_soulPrefab == nullptr) {
        return R::Failure("_soulPrefab is not set: the enemy needs a soul template");
    }
    // Checked on the prototype, so a template without the component is reported here rather than
    // when a soul is first wanted.
    if (_soulPrefab->Prototype().GetComponent<EnemySoul>() == nullptr) {
        return R::Failure("_soulPrefab: the template's root has no EnemySoul");
    }
    return R::Success();
}

void Enemy::Awake() {
    // The handler holds the body weakly, because the body may be destroyed while the movement is
    // still publishing.
    Engine::Weak<EnemyBody> body = _body;
    if (EnemyMovement* movement = _movement.Get()) {
        movement->IsMoving
            .Subscribe([body](bool moving) {
                if (EnemyBody* b = body.Get()) {
                    b->ToggleMovement(moving);
                }
            })
            .AddTo(*this);
    }
    // Health is 0 until this point, so before waking the enemy counts as dead and ignores hits.
    _currentHealth = _maxHealth;
    if (EnemyBody* b = _body.Get()) {
        if (Engine::Ragdoll::RagdollController* ragdoll = b->Ragdoll()) {
            ragdoll->LoseBalance().Subscribe([this] { OnLoseBalance(); }).AddTo(*this);
            ragdoll->RegainBalance().Subscribe([this] { OnRegainBalance(); }).AddTo(*this);
        }
    }
}

// The enemy's own handlers subscribe first, so they always run before anyone else's.
void Enemy::InitializeEffectsProcessor() {
    EffectsProcessor& p = *_effectsProcessor;
    p.ImmobilizationState.Subscribe([this](bool state) { OnImmobilizationState(state); }).AddTo(*this);
    p.EffectAdded.Subscribe([this](const Data::ElementEffect& e) { OnEffectAdded(e); }).AddTo(*this);
    p.EffectUpdated.Subscribe([this](const Data::ElementEffect& e) { OnEffectUpdated(e); }).AddTo(*this);
    p.EffectRemoved.Subscribe([this](const Data::ElementEffect& e) { OnEffectRemoved(e); }).AddTo(*this);
}

void Enemy::OnEnable() {
    UpdateSys::UpdateSystemExt::StartUpdate(this);
}

void Enemy::OnDisable() {
    UpdateSys::UpdateSystemExt::StopUpdate(this);
}

void Enemy::OnSystemUpdate(float deltaTime) {
    const Engine::Weak<Enemy> self(this);
    // Also after death: effects run out and their visuals stop.
    _effectsProcessor->ProcessEffects(deltaTime);
    // Damage over time may just have killed or destroyed the enemy. The weak reference is tested
    // first, because IsAlive reads a member.
    if (!self || !IsAlive()) {
        return;
    }
    // An enemy that is immobilised or off balance at its destination does not lose its attack; the
    // test is repeated each tick until the hold ends.
    if (!_attacked && !_isImmobilized && _hasBalance) {
        EnemyMovement* movement = _movement.Get();
        if (movement != nullptr && movement->DestReached()) {
            // Set before publishing, so a subscriber that causes another update cannot trigger a
            // second attack.
            _attacked = true;
            Data::Hub::EnemyAttack.Publish();
            if (!self) {
                return;
            }
        }
    }
    if (_isRegainingBalance && _regainingBalanceTimer >= 0.0f) {
        // Counts down from RegainBalanceTime: with ticks of 0.5 s, the 2.5 s are used up on the
        // fifth, and the enemy may walk again.
        _regainingBalanceTimer -= deltaTime;
        if (_regainingBalanceTimer <= 0.0f) {
            _isRegainingBalance = false;
            CompleteRegainingBalance();
        }
    }
}

void Enemy::TakeDamage(float damage, ElementType) {
    // A NaN would leave the enemy neither alive nor dead, and its fight would never end.
    if (!IsAlive() || !std::isfinite(damage)) {
        return;
    }
    // Dead enemies have already returned above, so Die runs for the hit that takes health to 0 or
    // below, not for later hits on the body.
    _currentHealth -= damage;
    PlayHitSounds();
    if (_currentHealth <= 0.0f) {
        Die();
    }
}

void Enemy::PlayHitSounds() {
    const double now = Engine::Time::GameTime();
    // Limits sounds to one per interval: after a hit at 10.0 s with an interval of 0.6, hits
    // before 10.6 s are silent. The flag lets the first hit sound however early it comes.
    if (_hitSoundPlayed && now < _lastHitSoundTime + static_cast<double>(_hitSoundsInterval)) {
        return;
    }
    _hitSoundPlayed = true;
    _lastHitSoundTime = now;
    const glm::vec3 at = GetTransform().Position();
    if (_hitSound != nullptr) {
        Audio::AudioEventExt::PoolPlay(_hitSound, at);
    }
    if (_hitVoiceSound != nullptr) {
        Audio::AudioEventExt::PoolPlay(_hitVoiceSound, at);
    }
}

void Enemy::Die() {
    const Engine::Weak<Enemy> self(this);
    // Published while health is already at or below 0 but before the body changes, so subscribers
    // find IsAlive false and the movement not yet stopped by this method.
    Data::Hub::EnemyDied.Publish(this);
    if (!self) {
        return;
    }
    if (EnemyMovement* movement = _movement.Get()) {
        movement->Stop();
        movement->DisablePhysics();
    }
    if (EnemyBody* body = _body.Get()) {
        body->ApplyDeadAppearance();
        body->PlayDeathAnimation();
    }
}

void Enemy::Heal(float healValue) {
    if (std::isfinite(healValue)) {
        _currentHealth += healValue;
    }
}

void Enemy::ApplyEffect(const Data::ElementEffect& effect) {
    // Dissolve sets this flag before it clears the effects, so a subscriber reacting to a removal
    // cannot put a new one on.
    if (_isDissolved) {
        return;
    }
    _effectsProcessor->ApplyEffect(effect);
}

void Enemy::OnEffectAdded(const Data::ElementEffect& effect) {
    if (EnemyBody* body = _body.Get()) {
        body->ToggleEffect(effect.Element, true);
    }
    // The new effect is already in the list here. Fire and water cancel each other and the
    // newcomer stays; the removal comes back through OnEffectRemoved, which switches off the
    // other's visual.
    switch (effect.Element) {
    case ElementType::Water:
        _effectsProcessor->RemoveEffectOfElement(ElementType::Fire);
        break;
    case ElementType::Fire:
        _effectsProcessor->RemoveEffectOfElement(ElementType::Water);
        break;
    case ElementType::Electricity:
        // The water stays: the control point spreads the shock to the other wet enemies after us.
        if (_effectsProcessor->HasEffect(ElementType::Water)) {
            TakeDamage(_currentHealth, ElementType::Electricity);
        }
        break;
    default:
        break;
    }
}

void Enemy::OnEffectUpdated(const Data::ElementEffect& effect) {
    if (EnemyBody* body = _body.Get()) {
        body->UpdateEffect(effect.Element);
    }
}

void Enemy::OnEffectRemoved(const Data::ElementEffect& effect) {
    if (EnemyBody* body = _body.Get()) {
        body->ToggleEffect(effect.Element, false);
    }
}

void Enemy::OnImmobilizationState(bool state) {
    // Immobilize and BreakImmobilization write the same flag directly, so the enemy may already be
    // in the state the stream reports.
    if (state == _isImmobilized) {
        return;
    }
    _isImmobilized = state;
    if (state) {
        StopMovement();
    } else {
        TryResume();
    }
}

void Enemy::Chase(const glm::vec3& dest) {
    // Has to be set before CanWalk, which refuses an enemy that was not sent. It also lets a held
    // enemy start later, when TryResume runs.
    _wasSent = true;
    if (EnemyMovement* movement = _movement.Get()) {
        movement->SetDestination(dest);
    }
    // An enemy already held (a movement may start on a new destination) starts when its hold ends.
    if (CanWalk()) {
        ContinueMovement();
    } else {
        StopMovement();
    }
}

bool Enemy::CanWalk() const {
    // The two balance flags overlap after a fall, but StartRegaininBalance can start the countdown
    // without one, and then only the second flag holds the enemy.
    return IsAlive() && _wasSent && !_isImmobilized && _hasBalance && !_isRegainingBalance &&
           !_soulBeingPulled;
}

void Enemy::TryResume() {
    if (CanWalk()) {
        ContinueMovement();
    }
}

void Enemy::StopMovement() {
    if (EnemyMovement* movement = _movement.Get()) {
        movement->Stop();
    }
}

void Enemy::ContinueMovement() {
    if (EnemyMovement* movement = _movement.Get()) {
        movement->Move();
    }
}

void Enemy::Immobilize() {
    // Shares one flag with the effects' hold and leaves the processor's count alone, so
    // BreakImmobilization releases the enemy even while an immobilising effect is still listed.
    _isImmobilized = true;
    StopMovement();
}

void Enemy::BreakImmobilization() {
    _isImmobilized = false;
    TryResume();
}

void Enemy::SoulAbsorptionStart() {
    // The pull lasts until SoulAbsorptionEnd, or until GetSoul fails to save the start pose; other
    // holds that end meanwhile do not restart the enemy.
    _soulBeingPulled = true;
    StopMovement();
}

void Enemy::SoulAbsorptionEnd() {
    _soulBeingPulled = false;
    TryResume();
}

void Enemy::OnLoseBalance() {
    EnemyBody* body = _body.Get();
    if (!IsAlive() && body != nullptr) {
        body->Stun();
    }
    StopMovement();
    if (body != nullptr) {
        body->BreakShards();
    }
    _hasBalance = false;
    // A fall during the countdown of an earlier one waits for its own regain.
    _isRegainingBalance = false;
}

void Enemy::OnRegainBalance() {
    // Only starts the countdown; _hasBalance stays as it was until CompleteRegainingBalance.
    // Another call during the countdown starts it again from the full time.
    _isRegainingBalance = true;
    _regainingBalanceTimer = RegainBalanceTime;
}

void Enemy::CompleteRegainingBalance() {
    _hasBalance = true;
    TryResume();
}

void Enemy::Dissolve() {
    const Engine::Weak<Enemy> self(this);
    // Comes first, so that nothing reacting to the removals or to the death can apply a new
    // effect.
    _isDissolved = true;
    _effectsProcessor->RemoveAllEffects();
    if (!self) {
        return;
    }
    // Damage equal to current health brings it to exactly 0 and runs the normal death. An enemy
    // that is already dead ignores it and goes straight on to dissolving its body.
    TakeDamage(_currentHealth, ElementType::Dark);
    if (!self) {
        return;
    }
    if (EnemyMovement* movement = _movement.Get()) {
        movement->DisablePhysics();
    }
    if (EnemyBody* body = _body.Get()) {
        body->Dissolve();
    }
}

EnemySoul* Enemy::GetSoul() {
    EnemyBody* body = _body.Get();
    Engine::Transform* hips = body != nullptr ? body->AnimatedHipsRoot() : nullptr;
    Engine::Transform* mainRoot = body != nullptr ? body->MainRoot() : nullptr;
    // Both transforms are needed below, so they are checked before a soul is taken from the pool
    // and nothing has to be given back here.
    if (hips == nullptr || mainRoot == nullptr) {
        return nullptr;
    }
    EnemySoul* soul = Pooling::PoolingExt::Pool<EnemySoul>(_soulPrefab);
    if (soul == nullptr) {
        return nullptr; // the pool said why
    }
    Levels::DynamicObjectsHandler* dynamicObjects = Levels::DynamicObjectsHandler::Instance();
    if (dynamicObjects != nullptr) {
        dynamicObjects->Add(*soul);
    }
    soul->GetTransform().SetPosition(mainRoot->Position());
    soul->SetPower(_power);
    // The soul is placed and given its power before the pose is saved from the hips. A failure is
    // logged and undone in reverse: it leaves the dynamic objects, then is decommissioned.
    if (const Engine::Result<void> saved = soul->SaveStartPose(*hips); !saved) {
        // Nothing half-made stays: the soul goes back, and the enemy is released from the pull.
        Engine::Log::Warning("{}{}", Utility::EngineExt::ComponentName(*this), saved.Error());
        if (dynamicObjects != nullptr) {
            dynamicObjects->Remove(*soul);
        }
        soul->Decommission();
        // The caller gets no soul to pull, so the hold is dropped here; otherwise an enemy in the
        // middle of a pull would stay standing.
        _soulBeingPulled = false;
        TryResume();
        return nullptr;
    }
    // Blending starts from the saved pose, so it may only begin once saving has succeeded.
    soul->StartPoseLerping();
    return soul;
}

} // namespace Enemies
