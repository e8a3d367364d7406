/*
 * Flies a pooled shot and ends it on its first hit or when its time is up. Commissioning
 * subscribes it to both update loops: the frame update counts Lifetime down, and the fixed update
 * moves the shot, sweeps for a collider and hands a hit to OnHit. Both endings go through
 * Decommission, and OnDecommission unsubscribes again.
 */
#include "game/hands/Projectile.h"

#include "engine/core/GameObject.h"
#include "engine/physics/SceneQueries.h"
#include "game/core/UpdateSystemExt.h"
#include "game/data/IDamagable.h"
#include "game/fx/ParticleFX.h"
#include "game/pooling/PoolingExt.h"
#include "game/utility/ReferencingUtility.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace Hands {

Engine::Result<void> Projectile::Validate() const {
    using R = Engine::Result<void>;
    // The hit effect is optional: null passes here and OnHit skips it.
    if (_hitFX != nullptr && _hitFX->Prototype().GetComponent<Particles::ParticleFX>() == nullptr) {
        return R::Failure("_hitFX: the template's root has no ParticleFX");
    }
    if (!std::isfinite(_checkDistance) || _checkDistance < 0.0f) {
        return R::Failure("_checkDistance must be 0 or more");
    }
    if (!std::isfinite(_checkRadius) || _checkRadius < 0.0f) {
        return R::Failure("_checkRadius must be 0 or more");
    }
    return R::Success();
}

void Projectile::SetDirection(const glm::vec3& direction) {
    const float length = glm::length(direction);
    // Written as a negation so that a NaN length is refused too.
    if (!(length > 0.0f) || !std::isfinite(length)) {
        return;
    }
    _direction = direction / length;
    Engine::Transform& t = GetTransform();
    t.LookAt(t.Position() + _direction);
}

void Projectile::OnCommission() {
    UpdateSys::UpdateSystemExt::StartUpdate(this);
    UpdateSys::UpdateSystemExt::StartFixedUpdate(this);
}

void Projectile::OnDecommission() {
    UpdateSys::UpdateSystemExt::StopUpdate(this);
    UpdateSys::UpdateSystemExt::StopFixedUpdate(this);
}

// Repeats the stops of OnDecommission, so a shot disabled by another route also leaves both loops.
void Projectile::OnDisable() {
    UpdateSys::UpdateSystemExt::StopUpdate(this);
    UpdateSys::UpdateSystemExt::StopFixedUpdate(this);
}

void Projectile::OnSystemUpdate(float deltaTime) {
    Lifetime -= deltaTime;
    if (Lifetime <= 0.0f) {
        Decommission();
    }
}

void Projectile::OnSystemFixedUpdate(float deltaTime) {
    Engine::Transform& t = GetTransform();
    const glm::vec3 position = t.Position() + _direction * Speed * deltaTime;
    t.SetPosition(position);
    Engine::Physics::ColliderHit hit;
    // The sweep is centred on the new position. At Speed 20 and a 0.02 s step the shot moves 0.4,
    // less than the default 0.5 sweep, so successive sweeps overlap.
    if (Engine::Physics::SphereCast(position - _direction * (_checkDistance * 0.5f), _checkRadius, _direction,
                                    _checkDistance, hit, Layers)) {
        OnHit(hit);
    }
}

void Projectile::OnHit(const Engine::Physics::ColliderHit& hit) {
    const glm::vec3 point = hit.Point;
    if (Data::IDamagable* damagable = Utility::ReferencingUtility::GetPhysRef<Data::IDamagable>(hit)) {
        const Engine::Weak<Data::IDamagable> alive(damagable);
        damagable->TakeDamage(Damage, Effect.Element);
        // The damage may have destroyed the target, so the weak reference is tested before the
        // effect is applied.
        if (Effect.Duration != 0.0f && alive) {
            damagable->ApplyEffect(Effect);
        }
    }
    if (_hitFX != nullptr) {
        if (auto* fx = Pooling::PoolingExt::Pool<Particles::ParticleFX>(_hitFX)) {
            fx->SetPosition(point);
            fx->Play();
        }
    }
    Decommission();
}

} // namespace Hands
