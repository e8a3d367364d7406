/*
 * Runs a continuous ray attack. StartAiming switches the ray effect, the animator flag and the
 * sound on, TakeAim does one step of the attack, and EndAiming switches them off again. Within a
 * step, control passes from TakeAim to OnHitCollider, then to TryGiveDamage, which calls
 * OnHitEnemy when the target is an enemy, and last to TryPush. The effect, animator and sound are
 * optional at run time: each weak reference is resolved at the moment of use and skipped when
 * empty.
 */
#include "game/hands/PowerHand.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SceneQueries.h"
#include "game/data/IDamagable.h"
#include "game/data/IHealth.h"
#include "game/data/PowerConfig.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBodyPart.h"
#include "game/hands/Aim.h"
#include "game/utility/ReferencingUtility.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace Hands {

namespace {

// Id returns a reference, so its fallback must outlive the call.
const std::string NoId;

} // namespace

Engine::Result<void> PowerHand::Validate() const {
    using R = Engine::Result<void>;
    if (_config == nullptr) {
        return R::Failure("_config is not set: name the power's configuration");
    }
    if (!_rayOirign) {
        return R::Failure("_rayOirign is not set: name where the ray starts");
    }
    // The isfinite test also refuses NaN, which would pass a plain "below 0" comparison.
    if (!std::isfinite(_maxDistance) || _maxDistance < 0.0f) {
        return R::Failure("_maxDistance must be 0 or more");
    }
    if (!_rayFX) {
        return R::Failure("_rayFX is not set: name the hand's ray effect");
    }
    return R::Success();
}

const std::string& PowerHand::Id() const {
    return _config != nullptr ? _config->Id() : NoId;
}

void PowerHand::ResetToInitialState() {
    AimHand::ResetToInitialState();
    ToggleFX(false);
}

void PowerHand::ToggleFX(bool state) {
    if (FX::PowerRayFX* fx = _rayFX.Get()) {
        fx->Owner().SetActive(state);
    }
}

void PowerHand::SetAttacking(bool attacking) {
    if (Engine::Animation::Animator* animator = _animator.Get()) {
        animator->SetBool("IsAttacking", attacking);
    }
}

void PowerHand::StartAiming(Aim&) {
    ToggleFX(true);
    SetAttacking(true);
    if (Sounds::LoopSoundPlayer* sound = _soundPlayer.Get()) {
        sound->Play();
    }
}

void PowerHand::EndAiming(Aim&) {
    ToggleFX(false);
    SetAttacking(false);
    if (Sounds::LoopSoundPlayer* sound = _soundPlayer.Get()) {
        sound->SmoothPause();
    }
}

glm::vec3 PowerHand::RayOrigin() const {
    const Engine::GameObject* origin = _rayOirign.Get();
    return origin != nullptr ? origin->GetTransform().Position() : GetTransform().Position();
}

void PowerHand::TakeAim(Aim& aim, float deltaTime) {
    const glm::vec3 origin = RayOrigin();
    const glm::vec3 toTarget = aim.TargetPosition() - origin;
    const float length = glm::length(toTarget);
    // A zero or non-finite length would spoil the division, so the previous _direction stays in
    // use.
    if (length > 0.0f && std::isfinite(length)) {
        _direction = toTarget / length;
    }
    const Engine::GameObject* rayOrigin = _rayOirign.Get();
    // The push follows the ray origin's forward axis, not the ray itself; the ray direction serves
    // only when the origin object is gone.
    const glm::vec3 push = rayOrigin != nullptr ? rayOrigin->GetTransform().Forward() : _direction;
    // The ray runs its full length past the aim point: with _maxDistance 25 and a target 10 away,
    // a miss still draws the beam 25 long.
    glm::vec3 end = origin + _direction * _maxDistance;
    Engine::Physics::ColliderHit hit;
    if (Engine::Physics::Raycast(origin, _direction, _maxDistance, hit, _layers)) {
        end = hit.Point;
        OnHitCollider(hit, push, deltaTime);
    }
    // Fetched only after the hit has been handled, since that may have freed objects.
    if (FX::PowerRayFX* fx = _rayFX.Get()) {
        fx->SetStart(origin);
        fx->SetEnd(end);
    }
}

void PowerHand::OnHitCollider(const Engine::Physics::ColliderHit& hit, const glm::vec3& dir,
                              float deltaTime) {
    if (hit.HitCollider == nullptr) {
        return;
    }
    Engine::GameObject& object = Engine::Physics::FindObject(hit);
    // Taken before the damage, because afterwards the reference to the object may dangle and can't
    // be tested itself.
    const Engine::Weak<Engine::GameObject> alive(&object);
    const glm::vec3 point = hit.Point;
    TryGiveDamage(object, deltaTime);
    if (alive) {
        TryPush(object, dir, point);
    }
}

bool PowerHand::TryGiveDamage(Engine::GameObject& object, float deltaTime) {
    Data::IDamagable* damagable = Utility::ReferencingUtility::GetPhysRef<Data::IDamagable>(object);
    if (damagable == nullptr || _config == nullptr) {
        return false;
    }
    const Engine::Weak<Data::IDamagable> alive(damagable);
    const Data::ElementEffect& effect = _config->Effect();
    // Scaling by the step makes the damage independent of the step rate: 30 per second over a 0.02
    // s step takes 0.6.
    damagable->TakeDamage(_config->DamagePerSecond() * deltaTime, effect.Element);
    if (!alive) {
        // Still true, since the damage was dealt even though the target is gone.
        return true;
    }
    damagable->ApplyEffect(effect);
    if (!alive) {
        return true;
    }
    if (auto* enemy = dynamic_cast<Enemies::Enemy*>(&damagable->Target())) {
        OnHitEnemy(*enemy, deltaTime);
    }
    return true;
}

void PowerHand::TryPush(Engine::GameObject& object, const glm::vec3& dir, const glm::vec3& point) {
    if (_config == nullptr) {
        return;
    }
    if (auto* part = object.GetComponent<Enemies::EnemyBodyPart>()) {
        // A zero force skips the muscle call altogether, but the return below still applies.
        if (_config->PuppetPushForce() != 0.0f) {
            part->HitMuscle(dir * _config->PuppetPushForce(), point);
        }
        return; // a body part is never pushed as a plain body
    }
    if (auto* body = object.GetComponent<Engine::Physics::Rigidbody>()) {
        body->AddForceAtPosition(dir * _config->PushForce(), point);
    }
}

// Empty hook for derived hands to override; TryGiveDamage calls it after damage and effect, only
// while the target is still alive.
void PowerHand::OnHitEnemy(Enemies::Enemy&, float) {}

} // namespace Hands
