/*
 * Answers the hub's finish request in two stages. Play does the immediate part itself and leaves
 * the sound and the particles to a routine that waits first. The scene references are weak and
 * tested before use, so a missing one skips its own step and the rest goes on.
 */
#include "game/levels/FinishAnimation.h"

#include "engine/animation/Animator.h"
#include "engine/camerarig/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/AudioEventExt.h"
#include "game/core/Hub.h"

#include <cmath>
#include <string>

namespace Envirnoment {

// Returns at the first problem found, so the message names a single field; _winSound is not
// checked.
Engine::Result<void> FinishAnimation::Validate() const {
    // The finite test is needed because NaN < 0 is false, so NaN would pass the range test alone.
    if (!std::isfinite(_particlesDelay) || _particlesDelay < 0.0f) {
        return Engine::Result<void>::Failure("_particlesDelay must be 0 or more seconds");
    }
    if (_character.Get() == nullptr) {
        return Engine::Result<void>::Failure("_character is not set: name the celebrating character");
    }
    for (std::size_t i = 0; i < _particles.size(); ++i) {
        if (_particles[i].Get() == nullptr) {
            return Engine::Result<void>::Failure("_particles[" + std::to_string(i) +
                                                 "] names no particle system");
        }
    }
    if (_animator.Get() == nullptr) {
        return Engine::Result<void>::Failure("_animator is not set: name the character's animator");
    }
    if (_camera.Get() == nullptr) {
        return Engine::Result<void>::Failure("_camera is not set: name the finish camera");
    }
    return Engine::Result<void>::Success();
}

void FinishAnimation::Awake() {
    Own(Data::Hub::PlayFinishAnimation.Subscribe([this] { Play(); }));
}

void FinishAnimation::Play() {
    if (Engine::GameObject* character = _character.Get()) {
        character->SetActive(true);
    }
    if (Engine::Animation::Animator* animator = _animator.Get()) {
        animator->SetEnabled(true);
        animator->SetTrigger("Reset");
    }
    if (Engine::CameraRig::VirtualCamera* camera = _camera.Get()) {
        camera->Owner().SetActive(true);
    }
    StartRoutine(PlayParticles());
    // Goes out after the character, animator and camera were switched, so listeners run with those
    // already set.
    Data::Hub::FinishAnimationStarted.Publish();
}

Engine::Routine FinishAnimation::PlayParticles() {
    // A zero wait still lets the frame that started the finish end first.
    if (_particlesDelay > 0.0f) {
        co_await Engine::WaitForSeconds(_particlesDelay);
    } else {
        co_await Engine::NextFrame();
    }
    Audio::AudioEventExt::PoolPlay(_winSound);
    for (const auto& weak : _particles) {
        if (Engine::Render::ParticleSystem* particles = weak.Get()) {
            particles->Play();
        }
    }
}

} // namespace Envirnoment
