#pragma once
// The lobby's settings: a button unfolds a panel with the sound and vibration toggles and, until
// the player has rated the game, a rate-us button. The toggles flip the profile's flags; the
// profile applies them (master volume, haptics) and publishes them, and the toggles' pictures
// follow those events, so a change made anywhere shows here.
//
// Every open and close animation is a tween the panel keeps a handle to: starting a new one, and
// ForceHide (also run when the panel is disabled), stop the running ones, so the end callback of
// an animation that no longer applies can't mark a folded panel open or an open one folded.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Result.h"
#include "engine/core/Weak.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/settings/DisabledStateBtn.h"

#include <functional>
#include <glm/vec2.hpp>

namespace UI {

class SettingsPanel : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_panelSize", &SettingsPanel::_panelSize)
            .Field("_panelSizeNoRateUs", &SettingsPanel::_panelSizeNoRateUs)
            .Field("_closePanelSize", &SettingsPanel::_closePanelSize)
            .Field("_timeToShowPanel", &SettingsPanel::_timeToShowPanel)
            .Field("_tweenDurationMinMax", &SettingsPanel::_tweenDurationMinMax)
            .Field("_root", &SettingsPanel::_root)
            .Field("_settingsBtn", &SettingsPanel::_settingsBtn)
            .Field("_settingsBg", &SettingsPanel::_settingsBg)
            .Field("_vibroButtonTrm", &SettingsPanel::_vibroButtonTrm)
            .Field("_vibroBtn", &SettingsPanel::_vibroBtn)
            .Field("_soundButtonTrm", &SettingsPanel::_soundButtonTrm)
            .Field("_soundBtn", &SettingsPanel::_soundBtn)
            .Field("_rateUsBtn", &SettingsPanel::_rateUsBtn);
    }
    Engine::Result<void> Validate() const;

    bool IsActive() const { return _isActive; }
    bool IsTweening() const { return _isTweening; }
    // While the player has not rated the game.
    static bool ShouldShowRateUs();

    // Its buttons, for whatever presses them (null when gone; the rate-us one may be unset).
    Engine::UI::Button* SettingsButton() const { return _settingsBtn.Get(); }
    Engine::UI::Button* SoundButton() const;
    Engine::UI::Button* VibroButton() const;
    Engine::UI::Button* RateUsButton() const { return _rateUsBtn.Get(); }

    // Opens or closes; ignored while an animation runs.
    void Toggle();
    void Show();
    void Hide();
    // Folds at once, stopping every running animation.
    void ForceHide();
    void ToggleVibroState();
    void ToggleSoundState();
    // Asks for the rate-us popup (from the settings: always shown, no lobby transition), then folds.
    void OnRateUsBtnClick();

    void ZeroOutScale();
    void ShowButtons();
    Engine::Tween::TweenHandle TweenIn(Engine::GameObject& target);
    Engine::Tween::TweenHandle TweenOut(Engine::GameObject& target);
    void DoHideAnimation();

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void StopAnimations();
    float RandomPopDuration() const;

    float _panelSize = 610.0f;
    float _panelSizeNoRateUs = 610.0f;
    float _closePanelSize = 0.0f;
    float _timeToShowPanel = 0.2f;
    glm::vec2 _tweenDurationMinMax{0.15f, 0.2f};
    Engine::Weak<Engine::GameObject> _root;
    Engine::Weak<Engine::UI::Button> _settingsBtn;
    Engine::Weak<Engine::UI::RectTransform> _settingsBg;
    Engine::Weak<Engine::GameObject> _vibroButtonTrm;
    Engine::Weak<Control::DisabledStateBtn> _vibroBtn;
    Engine::Weak<Engine::GameObject> _soundButtonTrm;
    Engine::Weak<Control::DisabledStateBtn> _soundBtn;
    // Optional: the rate-us row, shown while ShouldShowRateUs.
    Engine::Weak<Engine::UI::Button> _rateUsBtn;

    bool _isActive = false;
    bool _isTweening = false;
    std::function<void()> _onShowComplete;
    std::function<void()> _onHideAnimationComplete;
    Engine::Tween::TweenHandle _heightTween;
    Engine::Tween::SequenceHandle _buttonsSequence;
    Engine::Tween::TweenHandle _vibroOut;
    Engine::Tween::TweenHandle _soundOut;
    Engine::Tween::TweenHandle _rateUsOut;
};

} // namespace UI
