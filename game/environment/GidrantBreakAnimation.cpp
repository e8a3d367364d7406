/*
 * Runs the burst in two phases, each on its own update subscription. Play sets the countdown,
 * starts the pulse, geyser and sound, and throws the pieces; OnSystemUpdate then spins the object
 * until the countdown ends. BeginEnding swaps the first subscription for the second and records
 * the start time, line width and speed that OnSystemSecondUpdate fades from. The countdown adds up
 * frame times, while the fade is measured against the update system's total time.
 */
#include "game/environment/GidrantBreakAnimation.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/core/UpdateSystem.h"
#include "game/core/UpdateSystemExt.h"

#include <algorithm>
#include <cmath>

namespace Envirnoment {

Engine::Result<void> GidrantBreakAnimation::Validate() const {
    if (!std::isfinite(_breakForce) || !std::isfinite(_scale) || !std::isfinite(_rotationSpeed.x) ||
        !std::isfinite(_rotationSpeed.y) || !std::isfinite(_rotationSpeed.z)) {
        return Engine::Result<void>::Failure("_breakForce, _scale and _rotationSpeed must be finite numbers");
    }
    if (!std::isfinite(_scaleDuration) || _scaleDuration < 0.0f) {
        return Engine::Result<void>::Failure("_scaleDuration must be 0 or more seconds");
    }
    return Engine::Result<void>::Success();
}

void GidrantBreakAnimation::Play(float duration) {
    _timer = duration;
    StartAnimation();
    PushShards();
}

void GidrantBreakAnimation::StartAnimation() {
    if (Engine::GameObject* node = _scaleTrm.Get()) {
        // The height is read before the tweens begin because the second one returns to it. Each
        // takes half of _scaleDuration, so 0.3 gives 0.15 s out and 0.15 s back.
        const float height = node->GetTransform().LocalScale().y;
        const float half = _scaleDuration * 0.5f;
        Engine::Tween::NewSequence()
            .Append(Engine::Tween::ScaleAxis(*node, 1, _scale, half))
            .Append(Engine::Tween::ScaleAxis(*node, 1, height, half));
    }
    if (Engine::GameObject* geyser = _gayserVFX.Get()) {
        geyser->SetActive(true);
    }
    if (Engine::AudioSource* sound = _sound.Get()) {
        sound->Play();
    }
    _ending = false;
    // A replay may arrive during the ending phase; without this, both updates would spin the
    // object and the fade would carry on into the new spray.
    UpdateSys::UpdateSystemExt::StopSecondUpdate(this);
    UpdateSys::UpdateSystemExt::StartUpdate(this);
}

// Frees one piece from the prop and throws it. Collider and Rigidbody are each optional, and a
// piece without a Rigidbody is only detached.
void GidrantBreakAnimation::Push(Engine::GameObject& shard, const glm::vec3& force, const glm::vec3& torque) {
    shard.GetTransform().SetParent(nullptr, true);
    if (auto* collider = shard.GetComponent<Engine::Physics::Collider>()) {
        collider->SetEnabled(true);
    }
    if (auto* body = shard.GetComponent<Engine::Physics::Rigidbody>()) {
        // This has to come before the impulses, since a kinematic body does not respond to forces.
        body->SetKinematic(false);
        body->AddForce(force, Engine::Physics::ForceMode::Impulse);
        if (torque != glm::vec3(0.0f)) {
            body->AddTorque(torque, Engine::Physics::ForceMode::Impulse);
        }
    }
}

void GidrantBreakAnimation::PushShards() {
    Engine::GameObject* up = _upShard.Get();
    if (up != nullptr) {
        // With _breakForce at 5 the cap's impulse is (0, 5, 0) + (0, 0, -3) = (0, 5, -3).
        Push(*up, glm::vec3(0.0f, _breakForce, 0.0f) + UpShardBackForce, UpShardTorque);
    }
    if (Engine::GameObject* left = _leftShard.Get()) {
        // Away from the cap's right side, as authored.
        const glm::vec3 right = up != nullptr ? up->GetTransform().Right() : left->GetTransform().Right();
        Push(*left, right * -_breakForce, glm::vec3(0.0f));
    }
    if (Engine::GameObject* rightShard = _rightShard.Get()) {
        Push(*rightShard, rightShard->GetTransform().Right() * _breakForce, glm::vec3(0.0f));
    }
}

void GidrantBreakAnimation::Spin(const glm::vec3& degreesPerSecond, float deltaTime) {
    Engine::Transform& t = GetTransform();
    // The step is added to the current local angles, so 90 degrees per second over 0.02 s turns
    // the object by 1.8 degrees.
    t.SetLocalEulerAngles(t.LocalEulerAngles() + degreesPerSecond * deltaTime);
}

void GidrantBreakAnimation::OnSystemUpdate(float deltaTime) {
    _timer -= deltaTime;
    if (_timer <= 0.0f) {
        BeginEnding();
        return;
    }
    Spin(_rotationSpeed, deltaTime);
}

void GidrantBreakAnimation::BeginEnding() {
    if (Engine::AudioSource* sound = _sound.Get()) {
        sound->Stop();
    }
    UpdateSys::UpdateSystemExt::StopUpdate(this);
    _endingStart = UpdateSys::UpdateSystem::TimeTotal;
    _endingDuration = EndingDuration;
    const Engine::Render::LineRenderer* line = _leftRay.Get();
    // Both lines fade from the left line's width; with no left line the starting width is 0.
    _linesWidth = line != nullptr ? line->StartWidth() : 0.0f;
    _currentRotationSpeed = _rotationSpeed;
    _ending = true;
    UpdateSys::UpdateSystemExt::StartSecondUpdate(this);
}

void GidrantBreakAnimation::OnSystemSecondUpdate(float deltaTime) {
    const float now = UpdateSys::UpdateSystem::TimeTotal;
    if (now >= _endingStart + _endingDuration) {
        if (Engine::GameObject* geyser = _gayserVFX.Get()) {
            geyser->SetActive(false);
        }
        _ending = false;
        UpdateSys::UpdateSystemExt::StopSecondUpdate(this);
        return;
    }
    // One second after the start the branch above has already returned, so the fraction stays
    // below 1 here. With a start at 10.0 and now at 10.25 it is 0.25, and the lines have three
    // quarters of their width.
    const float a = std::clamp((now - _endingStart) / _endingDuration, 0.0f, 1.0f);
    const float width = _linesWidth * (1.0f - a);
    for (Engine::Render::LineRenderer* line : {_leftRay.Get(), _rightRay.Get()}) {
        if (line != nullptr) {
            line->SetWidth(width, width);
        }
    }
    Spin(_currentRotationSpeed, deltaTime);
    // Only the y rate slows; x and z keep turning at full speed until the end. Spin has already
    // run, so the new rate counts from the next update.
    _currentRotationSpeed.y = _rotationSpeed.y * (1.0f - a);
}

// Either phase may be running at this moment, so both subscriptions are dropped.
void GidrantBreakAnimation::OnDisable() {
    UpdateSys::UpdateSystemExt::StopUpdate(this);
    UpdateSys::UpdateSystemExt::StopSecondUpdate(this);
}

} // namespace Envirnoment
