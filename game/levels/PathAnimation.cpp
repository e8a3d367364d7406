/*
 * Moves a target along fixed points with an endless tween. Awake decides once whether there is a
 * path and stores the positions; OnEnable starts the tween from them and OnDisable ends it, both
 * relying on that one decision in _hasPath.
 */
#include "game/levels/PathAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

#include <cmath>
#include <string>

namespace Animations {

Engine::Result<void> PathAnimation::Validate() const {
    // The finite test is needed for NaN, which would slip past the comparison because NaN <= 0 is
    // false.
    if (!std::isfinite(_loopDuration) || _loopDuration <= 0.0f) {
        return Engine::Result<void>::Failure("_loopDuration must be more than 0 seconds");
    }
    for (std::size_t i = 0; i < _points.size(); ++i) {
        if (_points[i].Get() == nullptr) {
            return Engine::Result<void>::Failure("_points[" + std::to_string(i) + "] names no object");
        }
    }
    // With no points or just one, nothing will move, so a missing target is accepted.
    if (_points.size() > 1 && _target.Get() == nullptr) {
        return Engine::Result<void>::Failure("_target is not set: name the object that moves");
    }
    return Engine::Result<void>::Success();
}

void PathAnimation::Awake() {
    _hasPath = _points.size() > 1 && _target.Get() != nullptr;
    if (!_hasPath) {
        return;
    }
    _path.clear();
    _path.reserve(_points.size());
    for (const auto& weak : _points) {
        // Points that are gone are left out; the rest keep their listed order.
        if (const Engine::GameObject* point = weak.Get()) {
            _path.push_back(point->GetTransform().Position());
        }
    }
    if (Engine::GameObject* target = _target.Get()) {
        target->GetTransform().SetPosition(_path.front());
    }
}

void PathAnimation::OnEnable() {
    if (!_hasPath) {
        return;
    }
    // Awake or the last OnDisable has already put the target on the first point. The linear ease
    // keeps the speed even, without slowing at the ends of a run.
    if (Engine::GameObject* target = _target.Get()) {
        Engine::Tween::MovePath(*target, _path, _loopDuration, Engine::Tween::PathType::Linear,
                                PathResolution)
            .SetEase(Engine::Tween::Ease::Linear)
            .SetLoops(-1, Engine::Tween::LoopType::Restart);
    }
}

void PathAnimation::OnDisable() {
    if (!_hasPath) {
        return;
    }
    Engine::GameObject* target = _target.Get();
    if (target == nullptr) {
        return;
    }
    // Reads the point's position now, not the stored _path, so the two differ if the point has
    // moved since Awake.
    if (const Engine::GameObject* first = _points.front().Get()) {
        target->GetTransform().SetPosition(first->GetTransform().Position());
    }
    Engine::Tween::KillTarget(*target, false);
}

} // namespace Animations
