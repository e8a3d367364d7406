/*
 * Swaps the dissolve material onto a renderer and raises one shader value over time. Play records
 * the start time and joins the update pass, where each frame works the amount out afresh from the
 * elapsed game time. Stop only leaves that pass: the renderer keeps the material and the last
 * amount.
 */
#include "game/enemies/fx/DissolveEnemyFX.h"

#include "engine/core/Time.h"
#include "game/core/UpdateSystemExt.h"

#include <algorithm>
#include <cmath>

namespace Enemies::FX {

Engine::Result<void> DissolveEnemyFX::Validate() const {
    if (_renderer.Get() == nullptr) {
        return Engine::Result<void>::Failure("_renderer is not set: name the body's renderer");
    }
    if (_dissolveMaterial == nullptr) {
        return Engine::Result<void>::Failure("_dissolveMaterial is not set: name the dissolve material");
    }
    if (_shaderValueName.empty()) {
        return Engine::Result<void>::Failure("_shaderValueName is empty");
    }
    // The finite test also catches NaN, which the comparison alone would let through.
    // OnSystemUpdate divides by this value.
    if (!std::isfinite(_duration) || _duration <= 0.0f) {
        return Engine::Result<void>::Failure("_duration must be more than 0 seconds");
    }
    return Engine::Result<void>::Success();
}

void DissolveEnemyFX::Play() {
    Engine::Render::Renderer* renderer = _renderer.Get();
    if (renderer != nullptr) {
        renderer->SetSharedMaterial(_dissolveMaterial);
    }
    _timeStart = static_cast<float>(Engine::Time::GameTime());
    // Runs on the first Play only; later plays reuse the same block and property id.
    if (!_hasProperties) {
        // Starts from the renderer's own overrides (a tint) so the dissolve keeps them.
        if (renderer != nullptr) {
            renderer->GetPropertyBlock(_properties);
        }
        _shaderValueId = Engine::Render::PropertyToId(_shaderValueName);
        _hasProperties = true;
    }
    UpdateSys::UpdateSystemExt::StartUpdate(this);
}

void DissolveEnemyFX::Stop() {
    UpdateSys::UpdateSystemExt::StopUpdate(this);
}

void DissolveEnemyFX::OnSystemUpdate(float) {
    Engine::Render::Renderer* renderer = _renderer.Get();
    if (renderer == nullptr) {
        return;
    }
    const float elapsed = static_cast<float>(Engine::Time::GameTime()) - _timeStart;
    // With a _duration of 1.5, 0.6 seconds in gives 0.4; from 1.5 seconds on the clamp holds it at
    // 1.
    const float amount = std::clamp(elapsed / _duration, 0.0f, 1.0f);
    _properties.Properties.SetFloat(_shaderValueId, amount);
    renderer->SetPropertyBlock(_properties);
}

// A body that leaves the scene (pooled or hidden) stops dissolving.
void DissolveEnemyFX::OnDisable() {
    UpdateSys::UpdateSystemExt::StopUpdate(this);
}

} // namespace Enemies::FX
