/*
 * Blinks a renderer on a countdown and holds an animator bool meanwhile. Play shows the renderer,
 * fills the timer and joins the update pass; Stop undoes this. The renderer and animator are each
 * optional.
 */
#include "game/enemies/fx/ElectricityEnemyFX.h"

#include "engine/core/GameObject.h"
#include "game/core/UpdateSystemExt.h"

#include <cmath>

namespace Enemies::FX {

Engine::Result<void> ElectricityEnemyFX::Validate() const {
    if (!std::isfinite(_loopDuration) || _loopDuration <= 0.0f) {
        return Engine::Result<void>::Failure("_loopDuration must be more than 0 seconds");
    }
    return Engine::Result<void>::Success();
}

void ElectricityEnemyFX::Play() {
    Owner().SetActive(true);
    if (Engine::Render::Renderer* renderer = _renderer.Get()) {
        renderer->SetEnabled(true);
    }
    _timer = _loopDuration;
    if (Engine::Animation::Animator* animator = _animator.Get()) {
        animator->SetBool(_animatorParameter, true);
    }
    UpdateSys::UpdateSystemExt::StartUpdate(this);
}

void ElectricityEnemyFX::Stop() {
    Owner().SetActive(false);
    if (Engine::Render::Renderer* renderer = _renderer.Get()) {
        renderer->SetEnabled(false);
    }
    if (Engine::Animation::Animator* animator = _animator.Get()) {
        animator->SetBool(_animatorParameter, false);
    }
    UpdateSys::UpdateSystemExt::StopUpdate(this);
}

void ElectricityEnemyFX::OnSystemUpdate(float deltaTime) {
    _timer -= deltaTime;
    // With a _loopDuration of 0.1 and frames of 0.03, the timer passes zero on the fourth frame,
    // so that phase lasts 0.12 seconds. The overshoot is dropped, and a long frame flips the
    // renderer just once.
    if (_timer <= 0.0f) {
        if (Engine::Render::Renderer* renderer = _renderer.Get()) {
            renderer->SetEnabled(!renderer->Enabled());
        }
        _timer = _loopDuration;
    }
}

// A hidden visual never blinks on.
void ElectricityEnemyFX::OnDisable() {
    UpdateSys::UpdateSystemExt::StopUpdate(this);
}

} // namespace Enemies::FX
