#pragma once
// A hook for a throwing animation: Throw() (bound to an animation event) publishes AnimationThrow.
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Stream.h"
#include "engine/core/Weak.h"

namespace Hands {

class ThrowingHandModel : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_animator", &ThrowingHandModel::_animator);
    }

    Engine::Animation::Animator* Animator() const { return _animator.Get(); }
    Engine::Stream<Engine::Unit> AnimationThrow;
    void Throw() { AnimationThrow.Publish(); }

private:
    Engine::Weak<Engine::Animation::Animator> _animator;
};

} // namespace Hands
