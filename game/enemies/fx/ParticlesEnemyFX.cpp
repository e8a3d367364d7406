/*
 * Switches a set of particle systems on and off through the objects that own them, passing over
 * references that no longer resolve.
 */
#include "game/enemies/fx/ParticlesEnemyFX.h"

#include "engine/core/GameObject.h"

namespace Enemies::FX {

void ParticlesEnemyFX::Play() {
    Owner().SetActive(true);
    for (const auto& weak : _particles) {
        if (Engine::Render::ParticleSystem* system = weak.Get()) {
            // Stop switches this object off, so it has to be active again before the system is
            // played.
            system->Owner().SetActive(true);
            system->Clear();
            system->Play();
        }
    }
}

// Only the systems hide; the visual's own object stays active.
void ParticlesEnemyFX::Stop() {
    Owner().SetActive(true);
    for (const auto& weak : _particles) {
        if (Engine::Render::ParticleSystem* system = weak.Get()) {
            system->Owner().SetActive(false);
        }
    }
}

} // namespace Enemies::FX
