/*
 * Opens and closes the settings panel with tweens and switches sound and vibration in the profile.
 * Two flags drive it: _isTweening makes Toggle ignore clicks while an animation runs, and
 * _isActive tells it which way to go next. Show and DoHideAnimation kill the tweens still running,
 * start new ones and leave the final flags to a completion callback set up in Awake. ForceHide
 * skips the animation and sets the closed state directly.
 */
#include "game/ui/settings/SettingsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/core/Hub.h"
#include "game/profile/PlayerProfile.h"
#include "game/ui/settings/DisabledStateBtn.h"

#include <cmath>

namespace UI {
namespace {

using Engine::Result;
namespace Tween = Engine::Tween;
using Tween::Ease;

bool NonNegative(float v) {
    return std::isfinite(v) && v >= 0.0f;
}

void SetScale(Engine::GameObject* target, const glm::vec3& scale) {
    if (target != nullptr) {
        target->GetTransform().SetLocalScale(scale);
    }
}

} // namespace

Result<void> SettingsPanel::Validate() const {
    struct Required {
        bool Set;
        const char* Error;
    };
    // _rateUsBtn is not listed: the panel works without it, and each use tests for null.
    const Required required[] = {
        {_root.Get() != nullptr, "_root is not set: name the panel"},
        {_settingsBtn.Get() != nullptr, "_settingsBtn is not set: name the button that opens the panel"},
        {_settingsBg.Get() != nullptr, "_settingsBg is not set: name the background that unfolds"},
        {_vibroButtonTrm.Get() != nullptr, "_vibroButtonTrm is not set: name the vibration toggle"},
        {_vibroBtn.Get() != nullptr, "_vibroBtn is not set: name the vibration toggle's DisabledStateBtn"},
        {_soundButtonTrm.Get() != nullptr, "_soundButtonTrm is not set: name the sound toggle"},
        {_soundBtn.Get() != nullptr, "_soundBtn is not set: name the sound toggle's DisabledStateBtn"},
    };
    for (const Required& r : required) {
        if (!r.Set) {
            return Result<void>::Failure(r.Error);
        }
    }
    if (!NonNegative(_panelSize) || !NonNegative(_panelSizeNoRateUs) || !NonNegative(_closePanelSize)) {
        return Result<void>::Failure("_panelSize, _panelSizeNoRateUs and _closePanelSize must be 0 or more");
    }
    // NaN is not <= 0, so the finite test is needed to refuse it.
    if (!std::isfinite(_timeToShowPanel) || _timeToShowPanel <= 0.0f) {
        return Result<void>::Failure("_timeToShowPanel must be more than 0 seconds");
    }
    if (!std::isfinite(_tweenDurationMinMax.x) || !std::isfinite(_tweenDurationMinMax.y) ||
        _tweenDurationMinMax.x <= 0.0f || _tweenDurationMinMax.y < _tweenDurationMinMax.x) {
        return Result<void>::Failure("_tweenDurationMinMax must be (min, max) with 0 < min <= max seconds");
    }
    return Result<void>::Success();
}

// Looser than the popup's own check: cancels, levels and sessions do not count here, and only a
// stored final answer takes the button away.
bool SettingsPanel::ShouldShowRateUs() {
    return !Profile::PlayerProfile::RateUsData().RateUsDeniedCompletely;
}

Engine::UI::Button* SettingsPanel::SoundButton() const {
    const Control::DisabledStateBtn* toggle = _soundBtn.Get();
    return toggle != nullptr ? toggle->Button() : nullptr;
}

Engine::UI::Button* SettingsPanel::VibroButton() const {
    const Control::DisabledStateBtn* toggle = _vibroBtn.Get();
    return toggle != nullptr ? toggle->Button() : nullptr;
}

void SettingsPanel::Awake() {
    using Profile::PlayerProfile;
    Control::DisabledStateBtn* vibro = _vibroBtn.Get();
    Control::DisabledStateBtn* sound = _soundBtn.Get();
    if (vibro != nullptr) {
        // The profile stores "disabled" while SetState takes "on", hence the negation.
        vibro->SetState(!PlayerProfile::VibroDisabled());
    }
    if (sound != nullptr) {
        sound->SetState(!PlayerProfile::SoundDisabled());
    }
    // Each callback ends an animation by clearing _isTweening; if it stayed true, Toggle would
    // ignore every further click.
    _onShowComplete = [this] {
        _isActive = true;
        _isTweening = false;
    };
    _onHideAnimationComplete = [this] {
        _isActive = false;
        _isTweening = false;
    };
    if (Engine::UI::Button* button = _settingsBtn.Get()) {
        Own(button->OnClick().Subscribe([this](Engine::Unit) { Toggle(); }));
    }
    if (vibro != nullptr) {
        Own(vibro->OnClick().Subscribe([this](Engine::Unit) { ToggleVibroState(); }));
    }
    if (sound != nullptr) {
        Own(sound->OnClick().Subscribe([this](Engine::Unit) { ToggleSoundState(); }));
    }
    if (Engine::UI::Button* rateUs = _rateUsBtn.Get()) {
        Own(rateUs->OnClick().Subscribe([this](Engine::Unit) { OnRateUsBtnClick(); }));
    }
    Own(Data::Hub::VibroDisabled.Subscribe([this](bool disabled) {
        if (Control::DisabledStateBtn* b = _vibroBtn.Get()) {
            b->SetState(!disabled);
        }
    }));
    Own(Data::Hub::SoundDisabled.Subscribe([this](bool disabled) {
        if (Control::DisabledStateBtn* b = _soundBtn.Get()) {
            b->SetState(!disabled);
        }
    }));
    _isActive = false;
    _isTweening = false;
    ZeroOutScale();
}

void SettingsPanel::OnDisable() {
    // Drops the tweens and resets the flags, so a panel disabled halfway is closed and answers
    // clicks when enabled again.
    ForceHide();
}

void SettingsPanel::ZeroOutScale() {
    if (Engine::UI::RectTransform* bg = _settingsBg.Get()) {
        // Only the height folds; the width is written back unchanged.
        bg->SetSizeDelta({bg->SizeDelta().x, _closePanelSize});
    }
    SetScale(_vibroButtonTrm.Get(), glm::vec3(0.0f));
    SetScale(_soundButtonTrm.Get(), glm::vec3(0.0f));
    if (Engine::UI::Button* rateUs = _rateUsBtn.Get()) {
        SetScale(&rateUs->Owner(), glm::vec3(0.0f));
    }
}

void SettingsPanel::Toggle() {
    if (_isTweening) {
        return;
    }
    if (!_isActive) {
        Show();
        return;
    }
    _isActive = false;
    _isTweening = true;
    DoHideAnimation();
}

void SettingsPanel::Show() {
    StopAnimations();
    _isTweening = true;
    ZeroOutScale();
    // One answer decides both the height and whether the button shows, so the two agree.
    const bool offerRateUs = ShouldShowRateUs();
    const float height = offerRateUs ? _panelSize : _panelSizeNoRateUs;
    if (Engine::UI::RectTransform* bg = _settingsBg.Get()) {
        _heightTween = Engine::UI::Tweens::Height(*bg, height, _timeToShowPanel).SetEase(Ease::InOutBack);
    }
    if (Engine::UI::Button* rateUs = _rateUsBtn.Get()) {
        // Must come before ShowButtons, which pops the button in only if its own active flag is
        // set.
        rateUs->Owner().SetActive(offerRateUs);
    }
    if (Engine::GameObject* root = _root.Get()) {
        root->SetActive(true);
    }
    ShowButtons();
}

void SettingsPanel::ShowButtons() {
    _buttonsSequence = Tween::NewSequence();
    _buttonsSequence.SetTarget(this);
    _buttonsSequence.AppendInterval(0.03f);
    // Joined to the pause, so the pop-ins start together at the sequence's start.
    for (Engine::GameObject* toggle : {_vibroButtonTrm.Get(), _soundButtonTrm.Get()}) {
        if (toggle != nullptr) {
            _buttonsSequence.Join(TweenIn(*toggle));
        }
    }
    if (Engine::UI::Button* rateUs = _rateUsBtn.Get(); rateUs != nullptr && rateUs->Owner().ActiveSelf()) {
        _buttonsSequence.Join(TweenIn(rateUs->Owner()));
    }
    // Opening counts as finished when the buttons are in; the background's height tween has its
    // own length, _timeToShowPanel, and does not touch the flags.
    _buttonsSequence.OnComplete(_onShowComplete);
}

Tween::TweenHandle SettingsPanel::TweenIn(Engine::GameObject& target) {
    return Tween::Scale(target, 1.0f, RandomPopDuration()).SetEase(Ease::InOutBack);
}

Tween::TweenHandle SettingsPanel::TweenOut(Engine::GameObject& target) {
    // Shrinks x and y only and leaves z at 1; ZeroOutScale sets all three to 0 before the next
    // opening.
    return Tween::Scale(target, glm::vec3(0.0f, 0.0f, 1.0f), RandomPopDuration()).SetEase(Ease::InBack);
}

// Closing ends with the background's tween, which carries the callback; without a background the
// callback runs at once. Callers must therefore set _isTweening before this call, not after, or it
// would stay true and block Toggle. The root object stays active: only sizes and scales change.
void SettingsPanel::DoHideAnimation() {
    StopAnimations();
    if (Engine::GameObject* vibro = _vibroButtonTrm.Get()) {
        _vibroOut = TweenOut(*vibro);
    }
    if (Engine::GameObject* sound = _soundButtonTrm.Get()) {
        _soundOut = TweenOut(*sound);
    }
    if (Engine::UI::Button* rateUs = _rateUsBtn.Get()) {
        _rateUsOut = TweenOut(rateUs->Owner());
    }
    if (Engine::UI::RectTransform* bg = _settingsBg.Get()) {
        _heightTween = Engine::UI::Tweens::Height(*bg, _closePanelSize, _timeToShowPanel)
                           .SetEase(Ease::InBack)
                           .OnComplete(_onHideAnimationComplete);
    } else {
        _onHideAnimationComplete();
    }
}

void SettingsPanel::Hide() {
    _isActive = false;
    _isTweening = true;
    DoHideAnimation();
}

void SettingsPanel::ForceHide() {
    StopAnimations();
    _isActive = false;
    _isTweening = false;
    ZeroOutScale();
}

// Writes only the profile. The overlay is changed by the VibroDisabled subscription made in Awake.
void SettingsPanel::ToggleVibroState() {
    Profile::PlayerProfile::SetVibroDisabled(!Profile::PlayerProfile::VibroDisabled());
}

void SettingsPanel::ToggleSoundState() {
    Profile::PlayerProfile::SetSoundDisabled(!Profile::PlayerProfile::SoundDisabled());
}

// Marked as coming from the settings, so the popup skips its stored-answer check, and closing it
// does not lead to the lobby. The panel then folds away even if it is still opening, as
// _isTweening is not tested here.
void SettingsPanel::OnRateUsBtnClick() {
    Data::RateUs::RateUsRequest request;
    request.IsCalledFromSettings = true;
    request.ShouldTransitionToLobby = false;
    Data::Hub::ShowRateUs.Publish(request);
    _isActive = false;
    _isTweening = true;
    DoHideAnimation();
}

void SettingsPanel::StopAnimations() {
    for (Tween::TweenHandle* t : {&_heightTween, &_vibroOut, &_soundOut, &_rateUsOut}) {
        t->Kill();
        *t = {};
    }
    // This sequence carries _onShowComplete; killing it keeps an interrupted opening from marking
    // the panel as open later.
    _buttonsSequence.Kill();
    _buttonsSequence = {};
}

float SettingsPanel::RandomPopDuration() const {
    // Drawn again for each tween, so the buttons can move at different speeds; equal bounds give a
    // fixed time.
    return Engine::Random::Range(_tweenDurationMinMax.x, _tweenDurationMinMax.y);
}

} // namespace UI
