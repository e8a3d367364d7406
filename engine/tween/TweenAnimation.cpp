/*
 * Turns the component's fields into one tween on its own object and keeps the handle. The state of
 * that handle decides what Play does: it resumes a live tween, or builds a new one from the
 * current fields.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace Engine::Tween {

void TweenAnimation::Start() {
    if (_autoPlay) {
        Play();
    }
}

void TweenAnimation::Create() {
    Transform& t = GetTransform();
    GameObject& o = Owner();
    switch (_animationType) {
    case TweenAnimationType::Move:
        // A relative end is worked out once, here: from (1, 0, 0) an end value of (0, 2, 0) gives
        // (1, 2, 0). Playing again after the object has arrived adds it once more, giving (1, 4,
        // 0).
        _handle = Move(o, _isRelative ? t.Position() + _endValue : _endValue, _duration);
        break;
    case TweenAnimationType::LocalMove:
        _handle = MoveLocal(o, _isRelative ? t.LocalPosition() + _endValue : _endValue, _duration);
        break;
    case TweenAnimationType::Scale:
        _handle = Scale(o, _isRelative ? t.LocalScale() + _endValue : _endValue, _duration);
        break;
    case TweenAnimationType::Rotate:
        // A relative turn must sweep the whole angle. Adding 360 degrees by the shortest way would
        // end where it began and show no movement.
        _handle = Rotate(o, _isRelative ? t.EulerAngles() + _endValue : _endValue, _duration,
                         _isRelative ? RotateMode::FullTurn : RotateMode::Shortest);
        break;
    case TweenAnimationType::LocalRotate:
        _handle = RotateLocal(o, _isRelative ? t.LocalEulerAngles() + _endValue : _endValue, _duration,
                              _isRelative ? RotateMode::FullTurn : RotateMode::Shortest);
        break;
    }
    // The returned handles can be dropped because the setters change the pooled record, not the
    // handle.
    _handle.SetEase(_ease).SetDelay(_delay).SetLoops(_loops, _loopType);
}

void TweenAnimation::Play() {
    // A paused or delayed tween is still active, so repeated calls do not stack a second tween on
    // the object.
    if (_handle.IsActive()) {
        _handle.Play();
        return;
    }
    Create();
}

void TweenAnimation::Pause() {
    _handle.Pause();
}

void TweenAnimation::OnDestroy() {
    // Ends the tween right away instead of leaving it for the next step to find its target gone.
    _handle.Kill();
}

} // namespace Engine::Tween
