/*
 * Extends the base hand's ray hit with a ground effect. OnHitCollider copies what it needs from
 * the hit, lets PowerHand deal with it, then tests layer, elapsed time and slope. A hit that
 * passes stamps _fxLastTime and goes on to SpawnWaterPool, which takes a pooled effect, places it
 * and plays it.
 */
#include "game/hands/WaterPowerHand.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/SceneQueries.h"
#include "game/fx/ParticleFX.h"
#include "game/levels/DynamicObjectsHandler.h"
#include "game/pooling/PoolingExt.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace Hands {

namespace {

constexpr glm::vec3 WorldUp{0.0f, 1.0f, 0.0f};
// Two vectors closer than this (squared) are equal.
constexpr float SameVectorSquared = 9.9999994e-11f;
// Lifts the pool off the ground so it doesn't flicker into it.
constexpr float PoolLift = 0.01f;

} // namespace

Engine::Result<void> WaterPowerHand::Validate() const {
    using R = Engine::Result<void>;
    if (_waterPoolFX == nullptr ||
        _waterPoolFX->Prototype().GetComponent<Particles::ParticleFX>() == nullptr) {
        return R::Failure("_waterPoolFX must name a template with a ParticleFX on its root");
    }
    // The finite check comes first because NaN < 0 is false, so the range test alone would let NaN
    // through.
    if (!std::isfinite(_fxInterval) || _fxInterval < 0.0f) {
        return R::Failure("_fxInterval must be 0 or more seconds");
    }
    return PowerHand::Validate();
}

void WaterPowerHand::OnHitCollider(const Engine::Physics::ColliderHit& hit, const glm::vec3& dir,
                                   float deltaTime) {
    if (hit.HitCollider == nullptr) {
        return;
    }
    // Read before the hit: damage may free what was hit.
    const int layer = Engine::Physics::FindObject(hit).Layer();
    const glm::vec3 point = hit.Point;
    const glm::vec3 normalGap = hit.Normal - WorldUp;
    PowerHand::OnHitCollider(hit, dir, deltaTime);
    // The range test must precede the shift, which is undefined for a negative count or one of 32
    // and up.
    const bool onGround = layer >= 0 && layer < 32 && (_groundLayers & (1u << layer)) != 0;
    const double now = Engine::Time::GameTime();
    // A normal tilted by one degree is about 0.0175 away from up, 0.0003 squared, and already
    // fails. With an interval of 0, hits at the same game time still give one pool.
    if (onGround && now > _fxLastTime + _fxInterval && glm::dot(normalGap, normalGap) < SameVectorSquared) {
        _fxLastTime = now;
        SpawnWaterPool(point);
    }
}

void WaterPowerHand::SpawnWaterPool(const glm::vec3& point) {
    auto* pool = Pooling::PoolingExt::Pool<Particles::ParticleFX>(_waterPoolFX);
    if (pool == nullptr) {
        return;
    }
    if (Levels::DynamicObjectsHandler* handler = Levels::DynamicObjectsHandler::Instance()) {
        handler->Add(*pool);
    }
    pool->SetPosition(point + WorldUp * PoolLift);
    pool->Play();
}

} // namespace Hands
