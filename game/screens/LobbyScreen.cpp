/*
 * Runs the lobby panel and decides when Play may start a level. Hub events drive Toggle, and a
 * press counts only if CanStart finds the panel open, the level ready and the guard time over.
 * Readiness lives in _levelGenerated: GenerateLevel clears it, and OnLevelGenerated sets it at
 * once or, through _managerWatch, when the manager's control point changes.
 */
#include "game/screens/LobbyScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/core/Hub.h"
#include "game/levels/LevelManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/screens/ScreenChecks.h"
#include "game/ui/SoftCurrencyPanel.h"

#include <cmath>

namespace UI::Screens {

Engine::Result<void> LobbyScreen::Validate() const {
    // NaN has to be caught by isfinite, since NaN < 0 is false; it would then make the comparison
    // in CanStart fail on every press.
    if (!std::isfinite(_playGuardSeconds) || _playGuardSeconds < 0.0f) {
        return Engine::Result<void>::Failure("_playGuardSeconds must be 0 or more seconds");
    }
    return RequireSet({{"_root", _root.Get() != nullptr},
                       {"_playBtn", _playBtn.Get() != nullptr},
                       {"_overlayClickBlocker", _overlayClickBlocker.Get() != nullptr}});
}

void LobbyScreen::Awake() {
    using Data::Hub;
    if (Engine::UI::Button* play = _playBtn.Get()) {
        Own(play->OnClick().Subscribe([this] { OnPlayBtnClicked(); }));
    }
    Own(Hub::RequestLobbyTransition.Subscribe([this] {
        ResetToInitialState();
        Toggle(true);
    }));
    Own(Hub::LevelStarted.Subscribe([this] {
        if (Engine::GameObject* blocker = _overlayClickBlocker.Get()) {
            blocker->SetActive(true);
        }
        Toggle(false);
    }));
    Own(Hub::ToggleLab.Subscribe([this](bool open) { Toggle(!open); }));
    Own(Hub::GenerateLevel.Subscribe([this] {
        // A watch left from the previous generation could otherwise mark the new level ready too
        // early.
        _managerWatch.Dispose();
        _levelGenerated = false;
    }));
    Own(Hub::LevelGenerationCompleted.Subscribe([this] { OnLevelGenerated(); }));
    if (Engine::GameObject* blocker = _overlayClickBlocker.Get()) {
        blocker->SetActive(false);
    }
    Toggle(true);
}

void LobbyScreen::OnDestroy() {
    // This watch is not handed to Own, so it is released by hand.
    _managerWatch.Dispose();
}

void LobbyScreen::OnLevelGenerated() {
    _managerWatch.Dispose();
    Levels::LevelManager* manager = Engine::FindObjectOfType<Levels::LevelManager>();
    if (manager == nullptr || manager->CurrentControlPoint() != nullptr) {
        _levelGenerated = true; // nothing to wait for, or the manager is already set up
        return;
    }
    // Inside the manager's first frame: it subscribes to LevelStarted right after this change,
    // before any button can be pressed.
    _managerWatch = manager->ControlPointChanged.Subscribe([this] {
        _managerWatch.Dispose();
        _levelGenerated = true;
    });
}

void LobbyScreen::Toggle(bool state) {
    // A repeated call must not move _openedAt, or the guard time would start again.
    if (state == _isActive) {
        return;
    }
    if (Engine::GameObject* root = _root.Get()) {
        root->SetActive(state);
    }
    _isActive = state;
    if (state) {
        _openedAt = Engine::Time::UnscaledTime();
        if (SoftCurrencyPanel* coins = _softCurrencyPanel.Get()) {
            coins->SetValue(Profile::PlayerProfile::SoftCurrency());
        }
    }
}

void LobbyScreen::ResetToInitialState() {
    if (Engine::GameObject* blocker = _overlayClickBlocker.Get()) {
        blocker->SetActive(false);
    }
}

bool LobbyScreen::CanStart() const {
    // With a guard of 0.5 and the panel opened at 10.0, a press at 10.3 is refused and one at 10.5
    // passes.
    return _isActive && _levelGenerated && Engine::Time::UnscaledTime() - _openedAt >= _playGuardSeconds;
}

void LobbyScreen::OnPlayBtnClicked() {
    if (!CanStart()) {
        return;
    }
    if (Engine::GameObject* blocker = _overlayClickBlocker.Get()) {
        blocker->SetActive(true);
    }
    Data::Hub::LevelStarted.Publish();
}

void LobbyScreen::OnLabBtnClicked() {
    // The lobby hides through its own ToggleLab subscription, which turns true into Toggle(false).
    Data::Hub::ToggleLab.Publish(true);
}

} // namespace UI::Screens
