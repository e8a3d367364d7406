#pragma once
// What a button gives back when touched, beside its own tint: the button shrinks a little while
// held and springs back on release, and a click pulses the haptics (silent while the profile has
// vibration off) and plays the click sound. Put it on the button's object.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/ui/Button.h"

namespace Audio {
class AudioEvent;
}

namespace UI {

class ButtonFeedback : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_button", &ButtonFeedback::_button)
            .Field("_pressedScale", &ButtonFeedback::_pressedScale)
            .Field("_pressDuration", &ButtonFeedback::_pressDuration)
            .Field("_releaseDuration", &ButtonFeedback::_releaseDuration)
            .Field("_haptics", &ButtonFeedback::_haptics)
            .Field("_clickSound", &ButtonFeedback::_clickSound);
    }

private:
    void Awake() override;
    void OnDisable() override;
    void OnPressChanged(bool pressed);
    void OnClick();

    // The button on this object when not set.
    Engine::Weak<Engine::UI::Button> _button;
    float _pressedScale = 0.92f;
    float _pressDuration = 0.06f;
    float _releaseDuration = 0.14f;
    bool _haptics = true;
    const Audio::AudioEvent* _clickSound = nullptr; // optional
};

} // namespace UI
