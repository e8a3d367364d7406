/*
 * Swaps an intact prop for its pieces and shrinks them away. BreakIntoPieces makes the swap, sets
 * the fade clock and registers for updates; Break adds the sound after it. OnSystemUpdate waits
 * out the delay, scales the pieces by the share of the duration that is left, then switches them
 * off and unregisters. OnDisable unregisters too, so a prop switched off midway stops updating.
 */
#include "game/environment/BreakableObstacle.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/audio/AudioEventExt.h"
#include "game/core/UpdateSystem.h"
#include "game/core/UpdateSystemExt.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Envirnoment {

Engine::Result<void> BreakableObstacle::Validate() const {
    if (auto base = Obstacle::Validate(); !base) {
        return base;
    }
    if (!std::isfinite(_fadeoutDelay) || _fadeoutDelay < 0.0f) {
        return Engine::Result<void>::Failure("_fadeoutDelay must be 0 or more seconds");
    }
    // Zero is refused because OnSystemUpdate divides by this.
    if (!std::isfinite(_fadeoutDuration) || _fadeoutDuration <= 0.0f) {
        return Engine::Result<void>::Failure("_fadeoutDuration must be more than 0 seconds");
    }
    for (std::size_t i = 0; i < _shards.size(); ++i) {
        if (_shards[i].Get() == nullptr) {
            return Engine::Result<void>::Failure("_shards[" + std::to_string(i) + "] names no object");
        }
    }
    return Engine::Result<void>::Success();
}

void BreakableObstacle::Break() {
    BreakIntoPieces();
    PlayBreakSound();
}

void BreakableObstacle::PlayBreakSound() const {
    if (_breakSound != nullptr) {
        Audio::AudioEventExt::PoolPlay(_breakSound, GetTransform().Position());
    }
}

void BreakableObstacle::BreakIntoPieces() {
    // Goes off before the pieces come on, since they appear in the space it fills. The collider,
    // body and renderer are each skipped if absent.
    if (Engine::Physics::Collider* collider = _mainCollider.Get()) {
        collider->SetEnabled(false);
    }
    if (Engine::Physics::Rigidbody* body = _mainRigidbody.Get()) {
        body->SetKinematic(true);
    }
    if (Engine::Render::Renderer* renderer = _mainRenderer.Get()) {
        renderer->SetEnabled(false);
    }
    for (const auto& weak : _shards) {
        if (Engine::GameObject* shard = weak.Get()) {
            shard->SetActive(true);
        }
    }
    _fadeoutTimer = _fadeoutDelay;
    _startScale = glm::vec3(1.0f);
    // With the defaults, a break at time 10 starts shrinking at 10.8 and ends at 11.3.
    _fadeoutStartTime = UpdateSys::UpdateSystem::TimeTotal + _fadeoutDelay;
    UpdateSys::UpdateSystemExt::StartUpdate(this);
}

void BreakableObstacle::OnSystemUpdate(float deltaTime) {
    // Zero still counts as waiting, so even with no delay the pieces spend one update at full
    // size.
    if (_fadeoutTimer >= 0.0f) {
        _fadeoutTimer -= deltaTime;
        return;
    }
    const float t = (UpdateSys::UpdateSystem::TimeTotal - _fadeoutStartTime) / _fadeoutDuration;
    if (t >= 1.0f) {
        for (const auto& weak : _shards) {
            if (Engine::GameObject* shard = weak.Get()) {
                shard->SetActive(false);
            }
        }
        UpdateSys::UpdateSystemExt::StopUpdate(this);
        return;
    }
    // In the same example, time 11.05 gives t = 0.5 and half size. The lower clamp covers a
    // countdown that ends just before the start time, when t is still negative.
    const glm::vec3 scale = _startScale * (1.0f - std::clamp(t, 0.0f, 1.0f));
    for (const auto& weak : _shards) {
        if (Engine::GameObject* shard = weak.Get()) {
            shard->GetTransform().SetLocalScale(scale);
        }
    }
}

void BreakableObstacle::OnDisable() {
    UpdateSys::UpdateSystemExt::StopUpdate(this);
}

} // namespace Envirnoment
