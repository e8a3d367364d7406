/*
 * Relays one tweener's start and completion signals to a list of two-state tweeners. A source that
 * stops without signalling completion leaves them in the state its start sent them to.
 */
#include "game/ui/TweenWhileTweening.h"

#include "engine/core/Log.h"

namespace UI {

void TweenWhileTweening::Awake() {
    Tweener* events = _eventsTweener.Get();
    if (events == nullptr) {
        Engine::Log::Error("{}:: ({}) Component not assigned in the inspector", TypeName(), Name());
        // Without a source nothing is subscribed, so the listed tweeners are left alone.
        return;
    }
    Own(events->OnStarted().Subscribe([this] { Send(!_inverted); }));
    Own(events->Complete().Subscribe([this] { Send(_inverted); }));
}

void TweenWhileTweening::Send(bool toB) {
    for (const Engine::Weak<ABTweener>& weak : _manipulatedTweeners) {
        if (ABTweener* tweener = weak.Get()) { // one destroyed since is skipped
            if (toB) {
                tweener->DoB();
            } else {
                tweener->DoA();
            }
        }
    }
}

} // namespace UI
