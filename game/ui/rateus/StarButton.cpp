/*
 * Shows one of two objects for the lit and unlit state and reports clicks by index. Init hands
 * over the index and the stream; while the stream is null, clicks still flip the star but are not
 * reported.
 */
#include "game/ui/rateus/StarButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace UI::RateUs {

Engine::Result<void> StarButton::Validate() const {
    if (_enabledGO.Get() == nullptr || _disabledGO.Get() == nullptr) {
        return Engine::Result<void>::Failure("_enabledGO and _disabledGO must name the lit and unlit star");
    }
    if (_button.Get() == nullptr) {
        return Engine::Result<void>::Failure("_button is not set: name the star's button");
    }
    return Engine::Result<void>::Success();
}

void StarButton::Awake() {
    if (Engine::UI::Button* button = _button.Get()) {
        // Clicks ask for an event; the popup repaints with sendEvent false, so its own changes do
        // not come back as presses.
        Own(button->OnClick().Subscribe([this](Engine::Unit) { ToggleState(!_state, true); }));
    }
}

void StarButton::Init(int index, Engine::Stream<int>* onPressed) {
    _index = index;
    _onPressed = onPressed;
}

void StarButton::ToggleState(bool state, bool sendEvent) {
    _state = state;
    if (Engine::GameObject* lit = _enabledGO.Get()) {
        lit->SetActive(state);
    }
    if (Engine::GameObject* unlit = _disabledGO.Get()) {
        unlit->SetActive(!state);
    }
    if (sendEvent && _onPressed != nullptr) {
        _onPressed->Publish(_index);
    }
}

} // namespace UI::RateUs
