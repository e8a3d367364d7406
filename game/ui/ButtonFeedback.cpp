/*
 * Gives a button its touch response: its object shrinks while pressed and springs back on release,
 * and a click adds a haptic pulse and a sound where these are configured.
 */
#include "game/ui/ButtonFeedback.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Haptics.h"
#include "engine/tween/Tween.h"
#include "game/audio/AudioEventExt.h"

namespace UI {

void ButtonFeedback::Awake() {
    // A button set beforehand wins; otherwise the one on this object is used, and with neither the
    // component stays idle.
    if (!_button) {
        _button.Reset(Owner().GetComponent<Engine::UI::Button>());
    }
    Engine::UI::Button* button = _button.Get();
    if (button == nullptr) {
        return;
    }
    Own(button->OnPressChanged().Subscribe([this](bool pressed) { OnPressChanged(pressed); }));
    Own(button->OnClick().Subscribe([this] { OnClick(); }));
}

void ButtonFeedback::OnDisable() {
    // A panel hidden mid-press comes back at its full size.
    Engine::Tween::KillTarget(Owner());
    Owner().GetTransform().SetLocalScale(glm::vec3(1.0f));
}

void ButtonFeedback::OnPressChanged(bool pressed) {
    // Ends the previous scale tween first, so a quick release does not leave two tweens pulling at
    // one scale.
    Engine::Tween::KillTarget(Owner());
    if (pressed) {
        Engine::Tween::Scale(Owner(), _pressedScale, _pressDuration).SetEase(Engine::Tween::Ease::OutQuad);
    } else {
        Engine::Tween::Scale(Owner(), 1.0f, _releaseDuration).SetEase(Engine::Tween::Ease::OutBack);
    }
}

void ButtonFeedback::OnClick() {
    if (_haptics) {
        Engine::Haptics::MediumPulse();
    }
    if (_clickSound != nullptr) {
        Audio::AudioEventExt::PoolPlay(_clickSound);
    }
}

} // namespace UI
