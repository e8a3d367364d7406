/*
 * Swaps the default hands for those of a power and counts that power down. ActivatePower picks the
 * hands, fills the timer and registers for updates; OnSystemUpdate drains the timer and ends in
 * DisablePower, which resets everything and tells the hub. _powerActivated is the state the other
 * methods rely on: it gates the countdown and decides whether OnEnable registers again. Hub events
 * end a power on level load and move the hands out and back around the finish.
 */
#include "game/player/PlayerPowersController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/core/Hub.h"
#include "game/core/UpdateSystemExt.h"
#include "game/hands/HandController.h"
#include "game/ui/ProgressBarUI.h"

namespace Player {

namespace {

// Hands that no longer exist are skipped, so callers get only live references.
template <typename F>
void ForEachHand(const std::vector<Engine::Weak<Hands::HandController>>& hands, F&& f) {
    for (const auto& weak : hands) {
        if (Hands::HandController* hand = weak.Get()) {
            f(*hand);
        }
    }
}

} // namespace

Engine::Result<void> PlayerPowersController::Validate() const {
    if (_defaultHands.Get() == nullptr) {
        return Engine::Result<void>::Failure(
            "_defaultHands is not set: name the hands shown without a power");
    }
    if (_handsParent.Get() == nullptr) {
        return Engine::Result<void>::Failure("_handsParent is not set: name the power hands' parent");
    }
    if (_progressBar.Get() == nullptr) {
        return Engine::Result<void>::Failure("_progressBar is not set: name the power timer bar");
    }
    for (const auto* list : {&_rightHands, &_leftHands}) {
        for (const auto& hand : *list) {
            if (hand.Get() == nullptr) {
                // Comparing the list's address tells which of the two fields to name in the
                // message.
                return Engine::Result<void>::Failure(list == &_rightHands
                                                         ? "_rightHands names a missing hand"
                                                         : "_leftHands names a missing hand");
            }
        }
    }
    return Engine::Result<void>::Success();
}

// Starts with ResetToInitialState rather than DisablePower, so no PlayerDisabledPower is published
// at startup.
void PlayerPowersController::Awake() {
    Own(Data::Hub::LoadLevel.Subscribe([this] { DisablePower(); }));
    Own(Data::Hub::FinishAnimationStarted.Subscribe([this] { HideHands(); }));
    Own(Data::Hub::GenerateLevel.Subscribe([this](const auto&) { ShowHands(); }));
    ResetToInitialState();
}

// Works from any state and publishes nothing. _powerTimer and _powerDuration keep their last
// values, so they mean something only while _powerActivated is set.
void PlayerPowersController::ResetToInitialState() {
    for (const auto* list : {&_rightHands, &_leftHands}) {
        ForEachHand(*list, [](Hands::HandController& hand) {
            hand.Owner().SetActive(false);
            hand.ResetToInitialState();
        });
    }
    _powerActivated = false;
    UpdateSys::UpdateSystemExt::StopUpdate(this);
    if (UI::ProgressBarUI* bar = _progressBar.Get()) {
        bar->Owner().SetActive(false);
    }
    if (Engine::GameObject* defaults = _defaultHands.Get()) {
        defaults->SetActive(true);
    }
    _activePower.clear();
}

// Repeating the active id returns early: the hands aren't reset and nothing is published. A
// different id replaces the running power directly, without a PlayerDisabledPower in between.
void PlayerPowersController::ActivatePower(const std::string& id, float duration) {
    if (_powerActivated && _activePower == id) {
        UpdatePowerDuration(duration);
        return;
    }
    _activePower = id;
    ChooseHands(_rightHands, id);
    ChooseHands(_leftHands, id);
    _powerActivated = true;
    _powerTimer = _powerDuration = duration;
    if (UI::ProgressBarUI* bar = _progressBar.Get()) {
        bar->Owner().SetActive(true);
    }
    SetBar(1.0f);
    if (Engine::GameObject* defaults = _defaultHands.Get()) {
        defaults->SetActive(false);
    }
    UpdateSys::UpdateSystemExt::StartUpdate(this);
    // Published last, so subscribers already find the new hands, timer and id in place.
    Data::Hub::PlayerActivatedPower.Publish(id);
}

// Every live hand in the list is reset, and all hands sharing the id are shown, not just the
// first. Control goes to matching hands only, after their reset.
void PlayerPowersController::ChooseHands(const std::vector<Engine::Weak<Hands::HandController>>& hands,
                                         const std::string& id) {
    ForEachHand(hands, [&id](Hands::HandController& hand) {
        const bool match = hand.HandId() == id;
        hand.Owner().SetActive(match);
        hand.ResetToInitialState();
        if (match) {
            hand.ToggleControl(true);
        }
    });
}

// Leaves the bar alone; the next update redraws it from the new values.
void PlayerPowersController::UpdatePowerDuration(float duration) {
    _powerTimer = _powerDuration = duration;
}

// The event follows the reset, so a subscriber reads PowerActivated() as false. It is published
// even when no power was running, as on a level load.
void PlayerPowersController::DisablePower() {
    ResetToInitialState();
    Data::Hub::PlayerDisabledPower.Publish();
}

void PlayerPowersController::OnSystemUpdate(float deltaTime) {
    if (!_powerActivated) {
        return;
    }
    // With a duration of 8 seconds, 2 seconds of play leave 6 / 8, so the bar gets 0.75.
    _powerTimer -= deltaTime;
    // A duration of 0 or less has nothing to drain: the bar reads empty and the power ends now.
    SetBar(_powerDuration > 0.0f ? _powerTimer / _powerDuration : 0.0f);
    if (_powerTimer <= 0.0f) {
        DisablePower();
    }
}

void PlayerPowersController::SetBar(float fraction) const {
    if (UI::ProgressBarUI* bar = _progressBar.Get()) {
        bar->ProgressChanged(fraction, true);
    }
}

// Earlier tweens are killed first so that two never move the same object. Control is taken from
// the hands in both lists, shown or not.
void PlayerPowersController::HideHands() {
    KillHideTweens();
    if (Engine::GameObject* parent = _handsParent.Get()) {
        _hideParent = Engine::Tween::MoveLocal(*parent, _finalHandsMove, HideHandsDuration);
    }
    if (Engine::GameObject* defaults = _defaultHands.Get()) {
        _hideDefault = Engine::Tween::MoveLocal(*defaults, _finalHandsMove, HideHandsDuration);
    }
    for (const auto* list : {&_rightHands, &_leftHands}) {
        ForEachHand(*list, [](Hands::HandController& hand) { hand.ToggleControl(false); });
    }
}

// The resting place is the local origin of each object. Only positions are restored here; control
// is given by ChooseHands when a power is next chosen.
void PlayerPowersController::ShowHands() {
    // A hide still running would carry the hands out again after they were put back.
    KillHideTweens();
    if (Engine::GameObject* parent = _handsParent.Get()) {
        parent->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    }
    if (Engine::GameObject* defaults = _defaultHands.Get()) {
        defaults->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    }
}

void PlayerPowersController::KillHideTweens() {
    _hideParent.Kill();
    _hideDefault.Kill();
}

// Disabling only unregisters, so a power's remaining time is kept and the countdown resumes from
// there.
void PlayerPowersController::OnEnable() {
    if (_powerActivated) {
        UpdateSys::UpdateSystemExt::StartUpdate(this);
    }
}

void PlayerPowersController::OnDisable() {
    UpdateSys::UpdateSystemExt::StopUpdate(this);
}

} // namespace Player
