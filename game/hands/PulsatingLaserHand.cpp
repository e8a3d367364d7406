/*
 * Fires pooled projectiles at a fixed rate while aiming. StartAiming resets the timer, TakeAim
 * counts it down and calls Shoot when it runs out, and Shoot takes a projectile from the pool and
 * fills it from the configuration. From then on the projectile flies and hits by itself, so
 * EndAiming only resets the animator flag and leaves shots in the air alone.
 */
#include "game/hands/PulsatingLaserHand.h"

#include "engine/core/GameObject.h"
#include "game/audio/AudioEvent.h"
#include "game/audio/AudioEventExt.h"
#include "game/data/PowerConfig.h"
#include "game/hands/Aim.h"
#include "game/hands/Projectile.h"
#include "game/levels/DynamicObjectsHandler.h"
#include "game/pooling/PoolingExt.h"

namespace Hands {

namespace {

const std::string NoId;

} // namespace

Engine::Result<void> PulsatingLaserHand::Validate() const {
    using R = Engine::Result<void>;
    if (_config == nullptr) {
        return R::Failure("_config is not set: name the power's PulsatingLaserPowerConfig");
    }
    // The negated comparison refuses NaN as well as zero and negative rates.
    if (!(_config->FireRate() > 0.0f)) {
        return R::Failure("_config: _fireRate must be above 0 shots per second");
    }
    if (!_shootOrigin) {
        return R::Failure("_shootOrigin is not set: name where the shots start");
    }
    if (_projectilePrefab == nullptr ||
        _projectilePrefab->Prototype().GetComponent<Projectile>() == nullptr) {
        return R::Failure("_projectilePrefab must name a template with a Projectile on its root");
    }
    return R::Success();
}

const std::string& PulsatingLaserHand::Id() const {
    return _config != nullptr ? _config->Id() : NoId;
}

void PulsatingLaserHand::SetAttacking(bool attacking) {
    if (Engine::Animation::Animator* animator = _animator.Get()) {
        animator->SetBool("IsAttacking", attacking);
    }
}

void PulsatingLaserHand::StartAiming(Aim&) {
    // With the timer at zero, the first TakeAim passes the timer check at once.
    _shootTimer = 0.0f;
    SetAttacking(true);
}

void PulsatingLaserHand::EndAiming(Aim&) {
    SetAttacking(false);
}

void PulsatingLaserHand::TakeAim(Aim& aim, float deltaTime) {
    _shootTimer -= deltaTime;
    if (_shootTimer > 0.0f || _config == nullptr) {
        return;
    }
    const Engine::GameObject* origin = _shootOrigin.Get();
    const glm::vec3 from = origin != nullptr ? origin->GetTransform().Position() : GetTransform().Position();
    // The vector is passed unnormalised; Projectile::SetDirection normalises it.
    Shoot(aim.TargetPosition() - from);
    // Set, not added: the overshoot is dropped. A rate the load refused can't come here, but a
    // zero rate must not fire every step.
    const float rate = _config->FireRate();
    // A FireRate of 4 sets 0.25 s. With 0.02 s steps the timer still holds 0.01 after twelve
    // steps, so the next shot comes on the thirteenth, 0.26 s after the last.
    _shootTimer = rate > 0.0f ? 1.0f / rate : 1.0e9f;
}

// Reads _config unchecked, so callers must have ruled out null, as TakeAim does.
void PulsatingLaserHand::Shoot(const glm::vec3& direction) {
    auto* projectile = Pooling::PoolingExt::Pool<Projectile>(_projectilePrefab);
    if (projectile == nullptr) {
        return;
    }
    if (Levels::DynamicObjectsHandler* handler = Levels::DynamicObjectsHandler::Instance()) {
        handler->Add(*projectile);
    }
    const Engine::GameObject* origin = _shootOrigin.Get();
    const Engine::Transform& from = origin != nullptr ? origin->GetTransform() : GetTransform();
    // The position comes first because SetDirection turns the projectile to look at a point
    // measured from where it stands.
    projectile->GetTransform().SetPosition(from.Position());
    projectile->SetDirection(from.Forward()); // kept when the aim point sits on the origin
    projectile->SetDirection(direction);
    // A pooled projectile may still carry the values of an earlier shot, so each of its public
    // settings is written anew.
    projectile->Lifetime = _config->ProjectileLifetime();
    projectile->Speed = _config->ProjectileSpeed();
    projectile->Damage = _config->ProjectileDamage();
    projectile->Effect = _config->Effect();
    projectile->Layers = _layers;
    Audio::AudioEventExt::PoolPlay(shotSound);
}

} // namespace Hands
