#pragma once
// A toggle button whose "off" overlay shows while its setting is off.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Result.h"
#include "engine/core/Stream.h"
#include "engine/core/Weak.h"
#include "engine/ui/Button.h"

namespace UI::Control {

class DisabledStateBtn : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_offState", &DisabledStateBtn::_offState).Field("_button", &DisabledStateBtn::_button);
    }
    Engine::Result<void> Validate() const;

    // The button's click event.
    Engine::Stream<Engine::Unit>& OnClick();
    // The overlay is active exactly when `state` is false.
    void SetState(bool state);
    Engine::UI::Button* Button() const { return _button.Get(); }

private:
    Engine::Weak<Engine::GameObject> _offState;
    Engine::Weak<Engine::UI::Button> _button;
};

} // namespace UI::Control
