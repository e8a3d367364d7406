/*
 * Subscribes a haptic pulse to the click event of the owner's Button; Validate reports a missing
 * Button, which Awake passes over silently.
 */
#include "game/ui/settings/VibroResponseBtn.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/Button.h"

namespace UI::Control {

Engine::Result<void> VibroResponseBtn::Validate() const {
    if (Owner().GetComponent<Engine::UI::Button>() == nullptr) {
        return Engine::Result<void>::Failure("needs a Button on its own object");
    }
    return Engine::Result<void>::Success();
}

void VibroResponseBtn::Awake() {
    if (Engine::UI::Button* button = Owner().GetComponent<Engine::UI::Button>()) {
        // The handler captures nothing, so it holds no pointer to this component.
        Own(button->OnClick().Subscribe([](Engine::Unit) { Engine::Haptics::MediumPulse(); }));
    }
}

} // namespace UI::Control
