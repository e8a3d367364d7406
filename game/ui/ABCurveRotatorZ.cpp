#include "game/ui/ABCurveRotatorZ.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/UpdateSystemExt.h"

#include <glm/gtc/quaternion.hpp>

namespace UI {

namespace {
float Now() {
    return static_cast<float>(Engine::Time::GameTime());
}
} // namespace

void ABCurveRotatorZ::Begin(float delay, float from, float to) {
    _startTime = Now() + delay;
    _startValue = from;
    _destValue = to;
    SetRunning(true);
    UpdateSys::UpdateSystemExt::StartUpdate(this);
    OnStarted().Publish();
}

void ABCurveRotatorZ::DoB() {
    _currentState = ABState::AState; // the state being left
    Begin(_delayBeforeB, 0.0f, 1.0f);
}

void ABCurveRotatorZ::DoA() {
    _currentState = ABState::BState;
    Begin(_delayBeforeA, 1.0f, 0.0f);
}

void ABCurveRotatorZ::OnSystemUpdate(float) {
    const float now = Now();
    // During the delay t is held at 0, so the target waits at the start of the move (a negative
    // step would push a MoveTowards move the wrong way). A zero duration arrives at once.
    const float t = now < _startTime ? 0.0f : _duration > 0.0f ? (now - _startTime) / _duration : 1.0f;
    SetTargetAt(TweenValue(_tweenType, _startValue, _destValue, t));
    OnTween().Publish();
    if (t >= 1.0f) {
        Stop();
        if (_currentState == ABState::BState) {
            OnCompleteA();
        } else {
            OnCompleteB();
        }
    }
}

void ABCurveRotatorZ::SetTargetAt(float t) {
    Engine::GameObject* target = _target.Get();
    Engine::Transform& transform = target != nullptr ? target->GetTransform() : GetTransform();
    // Positive angles turn counter-clockwise on screen: about the axis pointing at the viewer.
    const float degrees = _curve.Evaluate(t) * _maxAngle;
    transform.SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
}

void ABCurveRotatorZ::OnCompleteA() {
    _currentState = ABState::AState;
    AReached().Publish();
    Complete().Publish();
}

void ABCurveRotatorZ::OnCompleteB() {
    _currentState = ABState::BState;
    BReached().Publish();
    Complete().Publish();
}

void ABCurveRotatorZ::ForceA() {
    _currentState = ABState::AState;
    SetTargetAt(0.0f);
}

void ABCurveRotatorZ::ForceB() {
    _currentState = ABState::BState;
    SetTargetAt(1.0f);
}

void ABCurveRotatorZ::Stop() {
    SetRunning(false);
    UpdateSys::UpdateSystemExt::StopUpdate(this);
}

void ABCurveRotatorZ::OnDisable() {
    Stop();
}

} // namespace UI
