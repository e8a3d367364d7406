#pragma once
// Drives a set of two-state tweeners from another tweener: when it starts they go to B, when it
// completes they go back to A (the other way round when inverted). Subscribed at creation for the
// component's lifetime.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "game/ui/Tweener.h"

#include <vector>

namespace UI {

class TweenWhileTweening : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_eventsTweener", &TweenWhileTweening::_eventsTweener)
            .Field("_inverted", &TweenWhileTweening::_inverted)
            .Field("_manipulatedTweeners", &TweenWhileTweening::_manipulatedTweeners);
    }

private:
    void Awake() override;
    void Send(bool toB);

    Engine::Weak<Tweener> _eventsTweener;
    bool _inverted = false;
    std::vector<Engine::Weak<ABTweener>> _manipulatedTweeners;
};

} // namespace UI
