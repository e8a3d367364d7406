/*
 * Pays out and shows a coin for one stay outside its pool. OnCommission winds the timer, credits
 * the profile, starts the sparkle and the model's animation, and registers for updates. The update
 * counts the lifetime down and then decommissions the coin. OnDecommission clears what is still on
 * show, and OnDisable ends the updates.
 */
#include "game/environment/Coin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/audio/AudioEventExt.h"
#include "game/core/Hub.h"
#include "game/core/UpdateSystemExt.h"
#include "game/profile/PlayerProfile.h"

#include <cmath>

namespace Envirnoment {

Engine::Result<void> Coin::Validate() const {
    // A negative amount would take currency away on pickup; 0 just shows the coin.
    if (_currency < 0) {
        return Engine::Result<void>::Failure("_currency must be 0 or more");
    }
    if (!std::isfinite(_lifetime) || _lifetime < 0.0f) {
        return Engine::Result<void>::Failure("_lifetime must be 0 or more seconds");
    }
    return Engine::Result<void>::Success();
}

void Coin::OnCommission() {
    if (Engine::Render::ParticleSystem* particles = _particleSystem.Get()) {
        particles->Play();
    }
    _timer = _lifetime;
    // The credit comes first, so nothing later in the coin's life can lose it.
    Profile::PlayerProfile::SetSoftCurrency(Profile::PlayerProfile::SoftCurrency() + _currency);
    // Published after the new balance is stored, so a listener that reads the profile gets the new
    // amount.
    Data::Hub::ForceRefreshSoftCurrency.Publish();
    PlayAnimation();
    UpdateSys::UpdateSystemExt::StartUpdate(this);
}

void Coin::PlayAnimation() {
    if (Engine::GameObject* model = _coinModel.Get()) {
        Engine::Tween::KillTarget(*model); // what is left of a previous life
        Engine::Transform& t = model->GetTransform();
        // A reused model still has the place and size its last animation left, so both are set
        // back before the new one starts.
        t.SetLocalPosition(_startPos);
        t.SetLocalScale(glm::vec3(0.0f));
        // Rise and growth run together for 0.4 seconds, then two turns of 0.18 and a shrink of
        // 0.4: 1.16 seconds in all, which fits the default lifetime of 2.
        Engine::Tween::NewSequence()
            .Append(Engine::Tween::MoveLocal(*model, _upPos, RiseDuration))
            .Join(Engine::Tween::Scale(*model, RiseScale, RiseDuration))
            .Append(Engine::Tween::RotateLocal(*model, glm::vec3(270.0f, 0.0f, 180.0f), TurnDuration))
            .Append(Engine::Tween::RotateLocal(*model, glm::vec3(270.0f, 0.0f, 360.0f), TurnDuration))
            .Append(Engine::Tween::Scale(*model, 0.0f, ShrinkDuration));
    }
    if (_sound != nullptr) {
        Audio::AudioEventExt::PoolPlay(_sound, GetTransform().Position());
    }
}

void Coin::OnSystemUpdate(float deltaTime) {
    // A lifetime of 0 sends the coin back on its first update.
    if (_timer <= 0.0f) {
        Decommission();
        return;
    }
    _timer -= deltaTime;
}

void Coin::OnDecommission() {
    if (Engine::Render::ParticleSystem* particles = _particleSystem.Get()) {
        particles->Clear();
    }
    if (Engine::GameObject* model = _coinModel.Get()) {
        // Otherwise a coin returned early would leave tweens running on a pooled model.
        Engine::Tween::KillTarget(*model);
    }
}

void Coin::OnDisable() {
    UpdateSys::UpdateSystemExt::StopUpdate(this);
}

} // namespace Envirnoment
