#pragma once
// Fades a group's opacity between `_aState` (A) and `_bState` (B), switching the faded object and the
// group's touch flags on the way. A fade always starts from the other end's opacity. Registered with
// the update system only while a fade runs; disabling stops it. CurrentState is the end a fade last
// reached: ForceA/ForceB set the opacity and flags of an end but leave it alone, as every caller
// follows a jump with a fade.
#include "engine/core/Weak.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/Updatables.h"
#include "game/ui/Tweener.h"

namespace UI {

class ABCanvasFader : public ABTweener, public UpdateSys::IUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_aState", &ABCanvasFader::_aState)
            .Field("_enableGOOnA", &ABCanvasFader::_enableGOOnA)
            .Field("_disableGOOnA", &ABCanvasFader::_disableGOOnA)
            .Field("_enableInteractivityOnA", &ABCanvasFader::_enableInteractivityOnA)
            .Field("_disableInteractivityOnA", &ABCanvasFader::_disableInteractivityOnA)
            .Field("_blockStateA", &ABCanvasFader::_blockStateA)
            .Field("_delayBeforeA", &ABCanvasFader::_delayBeforeA)
            .Field("_bState", &ABCanvasFader::_bState)
            .Field("_enableGOOnB", &ABCanvasFader::_enableGOOnB)
            .Field("_disableGOOnB", &ABCanvasFader::_disableGOOnB)
            .Field("_enableInteractivityOnB", &ABCanvasFader::_enableInteractivityOnB)
            .Field("_disableInteractivityOnB", &ABCanvasFader::_disableInteractivityOnB)
            .Field("_blockStateB", &ABCanvasFader::_blockStateB)
            .Field("_delayBeforeB", &ABCanvasFader::_delayBeforeB)
            .Field("_tweenType", &ABCanvasFader::_tweenType)
            .Field("_durationSpeedToA", &ABCanvasFader::_durationSpeedToA)
            .Field("_durationSpeedToB", &ABCanvasFader::_durationSpeedToB)
            .Field("_tolerance", &ABCanvasFader::_tolerance)
            .Field("_ignoreUpdateTimeScale", &ABCanvasFader::_ignoreUpdateTimeScale)
            .Field("_cgGO", &ABCanvasFader::_cgGO)
            .Field("_cg", &ABCanvasFader::_cg)
            .Field("CurrentState", &ABCanvasFader::_currentState);
    }

    ABState CurrentState() const override { return _currentState; }
    void SetCurrentState(ABState state) override { _currentState = state; }
    void DoA() override;
    void DoB() override;
    void ForceA() override;
    void ForceB() override;
    void Stop() override;

    void OnSystemUpdate(float deltaTime) override;

private:
    struct End {
        float Alpha;
        bool EnableGO, DisableGO, EnableInteractivity, DisableInteractivity, Block;
        float Delay, DurationSpeed;
    };
    End EndA() const;
    End EndB() const;
    void Begin(const End& to, float fromAlpha, ABState next);
    void ApplyObjectAndInteractivity(const End& end, bool reaching);
    void Reach(ABState state);
    Engine::UI::CanvasGroup* Group() const;
    float Now() const;
    void OnDisable() override;

    float _aState = 0.0f;
    bool _enableGOOnA = false;
    bool _disableGOOnA = false;
    bool _enableInteractivityOnA = false;
    bool _disableInteractivityOnA = false;
    bool _blockStateA = false;
    float _delayBeforeA = 0.0f;
    float _bState = 1.0f;
    bool _enableGOOnB = false;
    bool _disableGOOnB = false;
    bool _enableInteractivityOnB = false;
    bool _disableInteractivityOnB = false;
    bool _blockStateB = true;
    float _delayBeforeB = 0.0f;
    TweenType _tweenType = TweenType::MoveTowards;
    float _durationSpeedToA = 1.0f;
    float _durationSpeedToB = 1.0f;
    float _tolerance = 0.0f;
    bool _ignoreUpdateTimeScale = true;
    // The faded object and its group; the group on this object when not set.
    Engine::Weak<Engine::GameObject> _cgGO;
    Engine::Weak<Engine::UI::CanvasGroup> _cg;
    ABState _currentState = ABState::AState;

    float _startTime = 0.0f;
    float _destAlpha = 0.0f;
    float _durationSpeed = 1.0f;
    ABState _nextState = ABState::AState;
    float _delay = 0.0f;
};

} // namespace UI
