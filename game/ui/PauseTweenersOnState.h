#pragma once
// Plays an authored tween while this object is shown and pauses it while it is hidden, so a
// looping interface animation doesn't run (or finish) out of sight.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/tween/TweenAnimation.h"

namespace UI {

class PauseTweenersOnState : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_animation", &PauseTweenersOnState::_animation);
    }

private:
    void OnEnable() override;
    void OnDisable() override;
    Engine::Weak<Engine::Tween::TweenAnimation> _animation;
};

} // namespace UI
