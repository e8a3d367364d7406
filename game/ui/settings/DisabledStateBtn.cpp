/*
 * Pairs a button with its overlay: an owner subscribes through OnClick and sets the look through
 * SetState, since a click changes nothing here by itself.
 */
#include "game/ui/settings/DisabledStateBtn.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

#include <cassert>

namespace UI::Control {

Engine::Result<void> DisabledStateBtn::Validate() const {
    if (_offState.Get() == nullptr) {
        return Engine::Result<void>::Failure("_offState is not set: name the off overlay");
    }
    if (_button.Get() == nullptr) {
        return Engine::Result<void>::Failure("_button is not set: name the toggle's button");
    }
    return Engine::Result<void>::Success();
}

Engine::Stream<Engine::Unit>& DisabledStateBtn::OnClick() {
    Engine::UI::Button* button = _button.Get();
    // The method returns a reference, so there is no null to hand back: the button must exist when
    // this is called.
    assert(button != nullptr && "DisabledStateBtn::OnClick: the button is gone (or _button was never set)");
    return button->OnClick();
}

void DisabledStateBtn::SetState(bool state) {
    if (Engine::GameObject* overlay = _offState.Get()) {
        overlay->SetActive(!state);
    }
}

} // namespace UI::Control
