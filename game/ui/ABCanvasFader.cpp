/*
 * Runs one fade at a time: DoA or DoB calls Begin, which prepares the group and registers for
 * updates, then OnSystemUpdate moves the opacity until it is within the tolerance and hands over
 * to Reach. The settings of either end are gathered in an End, so the same steps serve both
 * directions. A new fade overwrites the running one's fields, and the replaced fade never reports
 * its arrival.
 */
#include "game/ui/ABCanvasFader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/UpdateSystemExt.h"

#include <cmath>

namespace UI {

ABCanvasFader::End ABCanvasFader::EndA() const {
    // Filled by position: the order must match End's fields, as swapped flags would still compile.
    return {_aState,      _enableGOOnA,  _disableGOOnA,    _enableInteractivityOnA, _disableInteractivityOnA,
            _blockStateA, _delayBeforeA, _durationSpeedToA};
}

ABCanvasFader::End ABCanvasFader::EndB() const {
    return {_bState,      _enableGOOnB,  _disableGOOnB,    _enableInteractivityOnB, _disableInteractivityOnB,
            _blockStateB, _delayBeforeB, _durationSpeedToB};
}

Engine::UI::CanvasGroup* ABCanvasFader::Group() const {
    if (Engine::UI::CanvasGroup* group = _cg.Get()) {
        return group;
    }
    return Owner().GetComponent<Engine::UI::CanvasGroup>();
}

float ABCanvasFader::Now() const {
    return static_cast<float>(_ignoreUpdateTimeScale ? Engine::Time::UnscaledTime()
                                                     : Engine::Time::GameTime());
}

// Runs at the start and on arrival. Switching the object off waits for arrival, or the fade would
// not be seen. If both interactivity flags are set, disabling wins because it comes last.
void ABCanvasFader::ApplyObjectAndInteractivity(const End& end, bool reaching) {
    Engine::GameObject* faded = _cgGO.Get();
    if (end.EnableGO && faded != nullptr) {
        faded->SetActive(true);
    }
    if (reaching && end.DisableGO && faded != nullptr) {
        faded->SetActive(false);
    }
    if (Engine::UI::CanvasGroup* group = Group()) {
        if (end.EnableInteractivity) {
            group->SetInteractable(true);
        }
        if (end.DisableInteractivity) {
            group->SetInteractable(false);
        }
    }
}

void ABCanvasFader::Begin(const End& to, float fromAlpha, ABState next) {
    Engine::UI::CanvasGroup* group = Group();
    if (group == nullptr) {
        Engine::Log::Error("{}:: ({}) Component not assigned in the inspector", TypeName(), Name());
        return;
    }
    ApplyObjectAndInteractivity(to, false);
    group->SetBlocksRaycasts(to.Block);
    group->SetAlpha(fromAlpha);
    _destAlpha = to.Alpha;
    _durationSpeed = to.DurationSpeed;
    _delay = to.Delay;
    _startTime = Now() + _delay;
    _nextState = next;
    SetRunning(true);
    UpdateSys::UpdateSystemExt::StartUpdate(this);
    // Published last, so a handler that calls Stop finds the fade registered and really ends it.
    OnStarted().Publish();
}

void ABCanvasFader::DoB() {
    Begin(EndB(), _aState, ABState::BState);
}

void ABCanvasFader::DoA() {
    Begin(EndA(), _bState, ABState::AState);
}

void ABCanvasFader::OnSystemUpdate(float deltaTime) {
    Engine::UI::CanvasGroup* group = Group();
    if (group == nullptr) {
        Stop(); // the group is gone: nothing left to fade
        return;
    }
    // The opacity holds while the delay runs down. With 0.05 s left and steps of 0.02 s, the third
    // step goes below zero and already moves the opacity.
    _delay -= _ignoreUpdateTimeScale ? Engine::Time::UnscaledDeltaTime() : deltaTime;
    if (_delay > 0.0f) {
        return;
    }
    float fraction = 0.0f;
    // For Lerp _durationSpeed is a length in seconds: 0.5 s into a 2 s fade gives 0.25. Otherwise
    // it is a rate per second.
    if (_tweenType == TweenType::Lerp) {
        fraction = _durationSpeed > 0.0f ? (Now() - _startTime) / _durationSpeed : 1.0f;
    } else {
        fraction = _durationSpeed * deltaTime;
    }
    const float alpha = TweenValue(_tweenType, group->Alpha(), _destAlpha, fraction);
    group->SetAlpha(alpha);
    OnTween().Publish();
    if (std::abs(alpha - _destAlpha) <= _tolerance) {
        // Stop comes before Reach because a handler of the end events may start the next fade,
        // which a later Stop would cancel.
        Stop();
        Reach(_nextState);
    }
}

void ABCanvasFader::Reach(ABState state) {
    ApplyObjectAndInteractivity(state == ABState::BState ? EndB() : EndA(), true);
    _currentState = state;
    (state == ABState::BState ? BReached() : AReached()).Publish();
    Complete().Publish();
}

// Jumps without publishing any of the fader's events. A missing group skips the opacity, but the
// object is still switched.
void ABCanvasFader::ForceA() {
    Stop();
    if (Engine::UI::CanvasGroup* group = Group()) {
        group->SetAlpha(_aState);
    }
    ApplyObjectAndInteractivity(EndA(), true);
}

void ABCanvasFader::ForceB() {
    Stop();
    if (Engine::UI::CanvasGroup* group = Group()) {
        group->SetAlpha(_bState);
    }
    ApplyObjectAndInteractivity(EndB(), true);
}

void ABCanvasFader::Stop() {
    SetRunning(false);
    UpdateSys::UpdateSystemExt::StopUpdate(this);
}

void ABCanvasFader::OnDisable() {
    Stop();
}

} // namespace UI
