/*
 * Drops puddles under a wet enemy on a countdown. Play makes the first attempt itself and then
 * registers for updates; an update that finds the timer run out rewinds it and tries again. An
 * attempt that finds no flat ground, or gets nothing from the pool, is dropped and the next one
 * waits the full delay.
 */
#include "game/enemies/fx/WaterEnemyFX.h"

#include "engine/core/GameObject.h"
#include "engine/physics/SceneQueries.h"
#include "game/core/UpdateSystemExt.h"
#include "game/fx/ParticleFX.h"
#include "game/levels/DynamicObjectsHandler.h"
#include "game/pooling/PoolingExt.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace Enemies::FX {

namespace {

constexpr glm::vec3 WorldUp{0.0f, 1.0f, 0.0f};
// Vectors closer than this count as equal.
constexpr float VectorEpsilon = 0.00001f;
// Lifts the puddle off the ground so it doesn't flicker into it.
constexpr float PuddleLift = 0.01f;

} // namespace

Engine::Result<void> WaterEnemyFX::Validate() const {
    if (_waterPoolFX == nullptr) {
        return Engine::Result<void>::Failure("_waterPoolFX is not set: name the puddle template");
    }
    // Checked here because TrySpawnPuddle asks the pool for this template as a ParticleFX.
    if (_waterPoolFX->Prototype().GetComponent<Particles::ParticleFX>() == nullptr) {
        return Engine::Result<void>::Failure("_waterPoolFX: the template's root has no ParticleFX");
    }
    if (!std::isfinite(_delay) || _delay < 0.0f) {
        return Engine::Result<void>::Failure("_delay must be 0 or more seconds");
    }
    if (!std::isfinite(_maxDistance) || _maxDistance < 0.0f) {
        return Engine::Result<void>::Failure("_maxDistance must be 0 or more");
    }
    return Engine::Result<void>::Success();
}

void WaterEnemyFX::Play() {
    Owner().SetActive(true);
    _timer = _delay;
    TrySpawnPuddle();
    UpdateSys::UpdateSystemExt::StartUpdate(this);
}

void WaterEnemyFX::Stop() {
    Owner().SetActive(false);
    UpdateSys::UpdateSystemExt::StopUpdate(this);
}

void WaterEnemyFX::OnSystemUpdate(float deltaTime) {
    // Tested before the subtraction: with a delay of 0.5 and steps of 0.25, the third update after
    // Play spawns, then every second one. A delay of 0 tries on every update.
    if (_timer <= 0.0f) {
        _timer = _delay;
        TrySpawnPuddle();
    }
    _timer -= deltaTime;
}

void WaterEnemyFX::OnDisable() {
    UpdateSys::UpdateSystemExt::StopUpdate(this);
}

void WaterEnemyFX::TrySpawnPuddle() {
    const glm::vec3 origin = GetTransform().Position() + _raycastOffset;
    Engine::Physics::ColliderHit hit;
    // The ray starts above the visual by the offset's y, so that much is added to its length: with
    // the defaults it is 1.05 long and ends 1.0 below.
    if (!Engine::Physics::Raycast(origin, -WorldUp, _maxDistance + _raycastOffset.y, hit, _groundLayers)) {
        return;
    }
    // For unit normals a tilt of one degree already gives a difference of about 0.017, so only
    // practically level ground passes.
    if (glm::length(hit.Normal - WorldUp) >= VectorEpsilon) {
        return; // slopes and walls keep no water
    }
    auto* puddle = Pooling::PoolingExt::Pool<Particles::ParticleFX>(_waterPoolFX);
    if (puddle == nullptr) {
        return;
    }
    if (Levels::DynamicObjectsHandler* handler = Levels::DynamicObjectsHandler::Instance()) {
        handler->Add(*puddle);
    }
    puddle->SetPosition(hit.Point + WorldUp * PuddleLift);
    puddle->Play();
}

} // namespace Enemies::FX
