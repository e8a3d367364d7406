/*
 * Turns one break into a timed spray. Break starts a countdown and subscribes to the per-frame
 * update, OnSystemUpdate sends both origins through ProcessJet, and the update unsubscribes itself
 * once the countdown is spent. Damage is scaled by the frame time, while the effect and the pushes
 * are applied on each frame's hit. _used is never cleared here, so a spray cut short by disabling
 * does not start again.
 */
#include "game/environment/Gidrant.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SceneQueries.h"
#include "game/core/UpdateSystemExt.h"
#include "game/enemies/EnemyBodyPart.h"
#include "game/environment/GidrantBreakAnimation.h"
#include "game/utility/ReferencingUtility.h"

#include <cmath>

namespace Envirnoment {

Engine::Result<void> Gidrant::Validate() const {
    if (auto base = Obstacle::Validate(); !base) {
        return base;
    }
    if (_rayOrigin1.Get() == nullptr || _rayOrigin2.Get() == nullptr) {
        return Engine::Result<void>::Failure("_rayOrigin1 and _rayOrigin2 must name the jets' origins");
    }
    if (!std::isfinite(_maxDistance) || _maxDistance <= 0.0f) {
        return Engine::Result<void>::Failure("_maxDistance must be more than 0");
    }
    // Zero is accepted: the first update then finds the countdown spent and casts no jet, though
    // the hydrant still counts as used.
    if (!std::isfinite(_duration) || _duration < 0.0f) {
        return Engine::Result<void>::Failure("_duration must be 0 or more seconds");
    }
    if (!std::isfinite(_damagePerSecond) || !std::isfinite(_pushForce) || !std::isfinite(_puppetPushForce)) {
        return Engine::Result<void>::Failure(
            "_damagePerSecond, _pushForce and _puppetPushForce must be finite");
    }
    return _effect.Validate();
}

void Gidrant::Break() {
    if (_used) {
        return;
    }
    _used = true;
    _timer = _duration;
    if (GidrantBreakAnimation* fx = _breakFX.Get()) {
        fx->Play(_duration);
    }
    UpdateSys::UpdateSystemExt::StartUpdate(this);
}

void Gidrant::OnSystemUpdate(float deltaTime) {
    // Time is taken off before the jets are cast, so the frame that uses up the countdown sprays
    // nothing: with _duration 3 and steps of 0.5, five updates spray and the sixth stops.
    _timer -= deltaTime;
    if (_timer <= 0.0f) {
        UpdateSys::UpdateSystemExt::StopUpdate(this);
        return;
    }
    if (const Engine::GameObject* origin = _rayOrigin1.Get()) {
        ProcessJet(*origin, deltaTime);
    }
    if (const Engine::GameObject* origin = _rayOrigin2.Get()) {
        ProcessJet(*origin, deltaTime);
    }
}

void Gidrant::ProcessJet(const Engine::GameObject& origin, float deltaTime) {
    const Engine::Transform& t = origin.GetTransform();
    const glm::vec3 forward = t.Forward();
    Engine::Physics::ColliderHit hit;
    if (!Engine::Physics::Raycast(t.Position(), forward, _maxDistance, hit, _layers) ||
        hit.HitCollider == nullptr) {
        return;
    }
    // Read before the hit lands: the damage may switch the touched object off.
    Engine::GameObject& touched = hit.HitCollider->Owner();
    if (Data::IDamagable* damagable = Utility::ReferencingUtility::GetPhysRef<Data::IDamagable>(hit)) {
        // The damage is a rate per second: at 10, a frame of 0.02 s passes on 0.2.
        damagable->TakeDamage(_damagePerSecond * deltaTime, _effect.Element);
        damagable->ApplyEffect(_effect);
    }
    // The body part is looked for first, and finding one rules out the Rigidbody branch: with
    // _puppetPushForce at 0 such a part is not pushed at all.
    if (auto* part = touched.GetComponent<Enemies::EnemyBodyPart>()) {
        if (_puppetPushForce != 0.0f) {
            part->HitMuscle(forward * _puppetPushForce, hit.Point);
        }
    } else if (auto* body = touched.GetComponent<Engine::Physics::Rigidbody>()) {
        body->AddForceAtPosition(forward * _pushForce, hit.Point);
    }
}

void Gidrant::OnDisable() {
    UpdateSys::UpdateSystemExt::StopUpdate(this);
}

} // namespace Envirnoment
