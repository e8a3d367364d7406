/*
 * Merges the panels' streams by subscribing to each panel in Awake and publishing its points again
 * unchanged, with no sign of which panel they came from.
 */
#include "game/hands/FullScreenInput.h"

#include "game/hands/HandInput.h"

#include <string>

namespace Hands {

Engine::Result<void> FullScreenInput::Validate() const {
    for (std::size_t i = 0; i < _inputs.size(); ++i) {
        if (!_inputs[i]) {
            return Engine::Result<void>::Failure("_inputs[" + std::to_string(i) + "] is not set");
        }
    }
    return Engine::Result<void>::Success();
}

void FullScreenInput::Awake() {
    for (const Engine::Weak<HandInput>& input : _inputs) {
        HandInput* panel = input.Get();
        if (panel == nullptr) {
            continue;
        }
        // The handlers capture this, so the subscriptions must not outlive the component.
        Own(panel->Click.Subscribe([this](const glm::vec2& p) { Click.Publish(p); }));
        Own(panel->PointerDown.Subscribe([this](const glm::vec2& p) { PointerDown.Publish(p); }));
    }
}

} // namespace Hands
