/*
 * Shows the object, plays its particles and holds an animator bool until stopped; a missing
 * particle system or animator is skipped.
 */
#include "game/enemies/fx/FireEnemyFX.h"

namespace Enemies::FX {

void FireEnemyFX::Play() {
    Owner().SetActive(true);
    if (Engine::Render::ParticleSystem* system = _particleSystem.Get()) {
        system->Play();
    }
    if (Engine::Animation::Animator* animator = _animator.Get()) {
        animator->SetBool(_animatorParameter, true);
    }
}

void FireEnemyFX::Stop() {
    Owner().SetActive(false);
    if (Engine::Render::ParticleSystem* system = _particleSystem.Get()) {
        system->Pause();
        // Pausing alone would leave the live particles frozen in the system; clearing removes
        // them.
        system->Clear();
    }
    if (Engine::Animation::Animator* animator = _animator.Get()) {
        animator->SetBool(_animatorParameter, false);
    }
}

} // namespace Enemies::FX
