/*
 * Ties the tween's playback to the component's enable and disable callbacks; an unset or destroyed
 * animation is skipped.
 */
#include "game/ui/PauseTweenersOnState.h"

namespace UI {

void PauseTweenersOnState::OnEnable() {
    if (Engine::Tween::TweenAnimation* animation = _animation.Get()) {
        animation->Play();
    }
}

void PauseTweenersOnState::OnDisable() {
    if (Engine::Tween::TweenAnimation* animation = _animation.Get()) {
        animation->Pause();
    }
}

} // namespace UI
