#include "engine/tween/TweenAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/data/Registry.h"
#include "engine/tween/EaseData.h"
#include "engine/tween/Tween.h"

#include <array>

template <>
struct Engine::Data::EnumNames<Engine::Tween::TweenAnimationType> {
    static constexpr std::array<std::string_view, 5> Names{"Move", "LocalMove", "Scale", "Rotate",
                                                           "LocalRotate"};
};
template <>
struct Engine::Data::EnumNames<Engine::Tween::LoopType> {
    static constexpr std::array<std::string_view, 2> Names{"Restart", "Yoyo"};
};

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
        _handle = Move(o, _isRelative ? t.Position() + _endValue : _endValue, _duration);
        break;
    case TweenAnimationType::LocalMove:
        _handle = MoveLocal(o, _isRelative ? t.LocalPosition() + _endValue : _endValue, _duration);
        break;
    case TweenAnimationType::Scale:
        _handle = Scale(o, _isRelative ? t.LocalScale() + _endValue : _endValue, _duration);
        break;
    case TweenAnimationType::Rotate:
        _handle = Rotate(o, _isRelative ? t.EulerAngles() + _endValue : _endValue, _duration,
                         _isRelative ? RotateMode::FullTurn : RotateMode::Shortest);
        break;
    case TweenAnimationType::LocalRotate:
        _handle = RotateLocal(o, _isRelative ? t.LocalEulerAngles() + _endValue : _endValue, _duration,
                              _isRelative ? RotateMode::FullTurn : RotateMode::Shortest);
        break;
    }
    _handle.SetEase(_ease).SetDelay(_delay).SetLoops(_loops, _loopType);
}

void TweenAnimation::Play() {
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
    _handle.Kill();
}

void RegisterTypes() {
    Engine::Data::Registry::RegisterComponent<TweenAnimation>("TweenAnimation");
}

} // namespace Engine::Tween
