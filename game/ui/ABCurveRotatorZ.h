#pragma once
// Turns a target about the axis out of the screen between 0 (A) and `_maxAngle` degrees (B), shaped
// by a curve. Registered with the update system only while a move runs; disabling stops it. A move
// sets the target to its start on its first frame and holds it there through its delay.
#include "engine/core/Transform.h"
#include "engine/core/Weak.h"
#include "game/core/Updatables.h"
#include "game/ui/Curve.h"
#include "game/ui/Tweener.h"

namespace UI {

class ABCurveRotatorZ : public ABTweener, public UpdateSys::IUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_target", &ABCurveRotatorZ::_target)
            .Field("_curve", &ABCurveRotatorZ::_curve)
            .Field("_maxAngle", &ABCurveRotatorZ::_maxAngle)
            .Field("_tweenType", &ABCurveRotatorZ::_tweenType)
            .Field("_delayBeforeA", &ABCurveRotatorZ::_delayBeforeA)
            .Field("_delayBeforeB", &ABCurveRotatorZ::_delayBeforeB)
            .Field("_duration", &ABCurveRotatorZ::_duration)
            .Field("CurrentState", &ABCurveRotatorZ::_currentState);
    }

    ABState CurrentState() const override { return _currentState; }
    void SetCurrentState(ABState state) override { _currentState = state; }
    void DoA() override;
    void DoB() override;
    void ForceA() override;
    void ForceB() override;
    void Stop() override;

    // The target's world rotation for curve position t.
    void SetTargetAt(float t);
    void OnCompleteA();
    void OnCompleteB();

    void OnSystemUpdate(float deltaTime) override;

private:
    void OnDisable() override;
    void Begin(float delay, float from, float to);

    // The object turned; its own object when not set.
    Engine::Weak<Engine::GameObject> _target;
    Curve _curve;
    float _maxAngle = 35.0f;
    TweenType _tweenType = TweenType::Lerp;
    float _delayBeforeA = 0.0f;
    float _delayBeforeB = 0.0f;
    float _duration = 0.0f;
    ABState _currentState = ABState::AState;
    float _startTime = 0.0f;
    float _startValue = 0.0f;
    float _destValue = 0.0f;
};

} // namespace UI
