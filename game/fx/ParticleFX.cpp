/*
 * Plays a group of particle systems as one pooled effect. Commissioning restarts the systems and,
 * for a disappearing effect, starts a countdown in the update pass that ends by decommissioning
 * it. Systems are held weakly, so destroyed ones are skipped.
 */
#include "game/fx/ParticleFX.h"

#include "engine/core/GameObject.h"
#include "game/core/UpdateSystemExt.h"

namespace Particles {

Engine::Transform* ParticleFX::GetRootTransform() const {
    Engine::GameObject* root = _transform.Get();
    // Without a live root object the effect is placed through its own transform.
    return root != nullptr ? &root->GetTransform() : &GetTransform();
}

void ParticleFX::SetPosition(const glm::vec3& position) {
    GetRootTransform()->SetPosition(position);
}

void ParticleFX::SetParent(Engine::Transform* parent) {
    GetRootTransform()->SetParent(parent, true);
}

void ParticleFX::Restart() {
    for (const auto& weak : _particleSystems) {
        if (Engine::Render::ParticleSystem* system = weak.Get()) {
            system->Clear();
            system->Play();
        }
    }
}

void ParticleFX::Play() {
    for (const auto& weak : _particleSystems) {
        if (Engine::Render::ParticleSystem* system = weak.Get()) {
            system->Play();
        }
    }
}

void ParticleFX::Stop() {
    for (const auto& weak : _particleSystems) {
        if (Engine::Render::ParticleSystem* system = weak.Get()) {
            system->Stop();
        }
    }
}

void ParticleFX::OnCommission() {
    Restart(); // a reused effect never shows particles of its previous use
    if (_disappear) {
        _timeLeft = _lifeTime;
        UpdateSys::UpdateSystemExt::StartUpdate(this);
    }
}

void ParticleFX::OnSystemUpdate(float deltaTime) {
    _timeLeft -= deltaTime;
    // With a lifetime of 2.0 and steps of 0.75 the time left goes 1.25, 0.5, -0.25, so the effect
    // ends on the third call.
    if (_timeLeft <= 0.0f) {
        // Stopped before going back, so a start made by a new commission comes later and wins.
        UpdateSys::UpdateSystemExt::StopUpdate(this);
        Decommission();
    }
}

// However it is deactivated, a hidden effect never counts down.
void ParticleFX::OnDisable() {
    UpdateSys::UpdateSystemExt::StopUpdate(this);
}

} // namespace Particles
