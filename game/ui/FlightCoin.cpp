/*
 * Moves one pooled coin image along a straight line on the shared game clock. DoAnimation() fixes
 * the timing and start point and registers with the update system; OnSystemUpdate() then derives
 * the position from elapsed time, not from accumulated steps. Landing and disabling both clear the
 * flying flag and unregister, but only landing publishes CoinFlightComplete.
 */
#include "game/ui/FlightCoin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/core/Hub.h"
#include "game/core/UpdateSystem.h"
#include "game/core/UpdateSystemExt.h"
#include "game/ui/Tweener.h"
#include "game/ui/UiPoint.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace UI {

Engine::Result<void> FlightCoin::Validate() const {
    // The isfinite test is needed because NaN < 0 is false and would pass.
    if (!std::isfinite(_durationRnd) || _durationRnd < 0.0f) {
        return Engine::Result<void>::Failure("_durationRnd must be 0 or more seconds");
    }
    if (!std::isfinite(_fadeInDelay) || _fadeInDelay < 0.0f) {
        return Engine::Result<void>::Failure("_fadeInDelay must be 0 or more seconds");
    }
    for (std::size_t i = 0; i < _tweeners.size(); ++i) {
        if (_tweeners[i].Get() == nullptr) {
            return Engine::Result<void>::Failure("_tweeners[" + std::to_string(i) + "] names no tweener");
        }
    }
    return Engine::Result<void>::Success();
}

void FlightCoin::AttachTo(Engine::Transform& parent) {
    GetTransform().SetParent(&parent, false);
    GetTransform().SetLocalScale(glm::vec3(1.0f));
}

void FlightCoin::SetPosition(const glm::vec3& position) {
    UiPoint::PlaceAt(Owner(), {position.x, position.y});
}

void FlightCoin::DoAnimation(const glm::vec3& initialPoint, Engine::GameObject& endPoint, float duration) {
    _duration = duration + Engine::Random::Range(-_durationRnd, _durationRnd);
    // The wait is folded into the start time: called at 10.0 with a 0.1 delay, the flight starts
    // at 10.1, and with a duration of 0.3 it is halfway at 10.25.
    _startTime = UpdateSys::UpdateSystem::TimeTotal + _fadeInDelay;
    _initialPoint = initialPoint;
    _endPoint.Reset(&endPoint);
    for (const Engine::Weak<ABTweener>& weak : _tweeners) {
        if (ABTweener* tweener = weak.Get()) {
            tweener->ForceA();
            tweener->DoB();
        }
    }
    _flying = true;
    // Advanced on each start, so a caller must read FlightId() after this call.
    ++_flightId;
    UpdateSys::UpdateSystemExt::StartUpdate(this);
}

void FlightCoin::OnSystemUpdate(float) {
    const float elapsed = UpdateSys::UpdateSystem::TimeTotal - _startTime;
    // A flight of no length arrives as soon as it may move.
    const float r = _duration > 0.0f ? elapsed / _duration : (elapsed >= 0.0f ? 1.0f : 0.0f);
    const Engine::GameObject* end = _endPoint.Get();
    // If the target is gone the coin stays put, but time still runs and it still arrives.
    if (end != nullptr) {
        const glm::vec2 target = UiPoint::ScreenPoint(*end);
        const glm::vec3 to{target.x, target.y, _initialPoint.z};
        // The ratio is negative during the delay and may pass 1 on the last frame; clamping
        // prevents drift backwards and overshoot.
        SetPosition(_initialPoint + std::clamp(r, 0.0f, 1.0f) * (to - _initialPoint));
    }
    if (r >= 1.0f) {
        _flying = false;
        Data::Hub::CoinFlightComplete.Publish();
        UpdateSys::UpdateSystemExt::StopUpdate(this);
        Decommission();
    }
}

void FlightCoin::OnDisable() {
    _flying = false;
    UpdateSys::UpdateSystemExt::StopUpdate(this);
}

} // namespace UI
