/*
 * Drives the win panel from hub events. LevelGenerationCompleted closes the panel and stores the
 * level's data; LevelComplete starts a delayed routine that ends in Toggle(true), which fills in
 * the headline from that data, starts the fade and publishes WinSceenShown. The _isActive flag set
 * there lets one button click through, and that click closes the panel and publishes
 * RequestLobbyTransition, which also comes back here to cancel a waiting opening.
 */
#include "game/screens/WinScreen.h"

#include "engine/core/GameObject.h"
#include "game/core/Hub.h"
#include "game/leaderboard/LeaderboardUI.h"
#include "game/screens/ScreenChecks.h"
#include "game/ui/Tweener.h"
#include "game/utility/StringCache.h"

#include <cmath>

namespace UI::Screens {

Engine::Result<void> WinScreen::Validate() const {
    // The finite check is needed beside the range check: NaN compares false with 0 and would
    // otherwise pass.
    if (!std::isfinite(_levelCompleteDelay) || _levelCompleteDelay < 0.0f) {
        return Engine::Result<void>::Failure("_levelCompleteDelay must be 0 or more seconds");
    }
    return RequireSet({{"_root", _root.Get() != nullptr},
                       {"_fadeTweener", _fadeTweener.Get() != nullptr},
                       {"_levelCompleteText", _levelCompleteText.Get() != nullptr},
                       {"_continueBtn", _continueBtn.Get() != nullptr},
                       {"_backToLobbyBtn", _backToLobbyBtn.Get() != nullptr}});
}

void WinScreen::Awake() {
    using Data::Hub;
    Engine::GameObject* root = _root.Get();
    if (root != nullptr) {
        std::vector<Engine::UI::Button*> buttons;
        root->GetComponentsInChildren(buttons, true);
        for (Engine::UI::Button* button : buttons) {
            _allButtons.emplace_back(button);
        }
    }
    Own(Hub::LevelGenerationCompleted.Subscribe([this] { Toggle(false); }));
    // Kept for later: the headline is built only when the panel opens, after the level has been
    // played.
    Own(Hub::LevelGenerationCompleted.Subscribe(
        [this](const Data::Levels::LevelMetaData& m) { _metaData = m; }));
    Own(Hub::LevelComplete.Subscribe([this] {
        // A repeated LevelComplete restarts the wait, so there is one pending opening at most.
        CancelDelayedToggle();
        _delayedToggle = StartRoutine(ToggleAfterDelay(true, _levelCompleteDelay));
    }));
    Own(Hub::ShowRateUs.Subscribe([this] { Toggle(false); }));
    Own(Hub::RequestLobbyTransition.Subscribe([this] { CancelDelayedToggle(); }));
    if (Engine::UI::Button* button = _continueBtn.Get()) {
        Own(button->OnClick().Subscribe([this] { OnContinueClick(); }));
    }
    if (Engine::UI::Button* button = _backToLobbyBtn.Get()) {
        Own(button->OnClick().Subscribe([this] { BackToLobbyBtn(); }));
    }
    if (root != nullptr) {
        CreateAndHide(*root);
    }
}

void WinScreen::CancelDelayedToggle() {
    StopRoutine(_delayedToggle);
}

Engine::Routine WinScreen::ToggleAfterDelay(bool state, float delay) {
    co_await Engine::WaitForSeconds(delay);
    // The wait is over, so the handle is dropped before Toggle publishes; a cancel from then on
    // has no routine to stop.
    _delayedToggle = {};
    Toggle(state);
}

void WinScreen::Toggle(bool state) {
    if (!state) {
        if (Engine::GameObject* root = _root.Get()) {
            root->SetActive(false);
        }
        _isActive = false;
        return;
    }
    // Opening does not activate _root here, although closing deactivates it; it only starts the
    // fade towards B.
    SetupInitialState();
    if (ABTweener* fade = _fadeTweener.Get()) {
        fade->DoB();
    }
    // Undoes the lock OnContinueClick put on the buttons when the panel was last closed.
    ToggleButtonsInteraction(true);
    for (Engine::UI::Button* button : {_continueBtn.Get(), _backToLobbyBtn.Get()}) {
        if (button != nullptr) {
            button->Owner().SetActive(true);
        }
    }
    Data::Hub::WinSceenShown.Publish();
    // Set last, so both click handlers ignore clicks until the opening steps are done.
    _isActive = true;
}

void WinScreen::SetupInitialState() {
    if (Engine::UI::Button* button = _continueBtn.Get()) {
        button->SetInteractable(true);
    }
    if (Engine::UI::Text* text = _levelCompleteText.Get()) {
        // The stored index counts from 0 and the headline from 1: index 4 with the default format
        // reads "Level 5 completed!".
        text->SetText(FormatHeadline(_levelCompleteStr,
                                     Utility::StringCache::CachedString(_metaData.VisualLevelIndex + 1)));
    }
    if (Leaderboard::LeaderboardUI* board = _leaderboardUI.Get()) {
        board->ShowScores();
    }
}

void WinScreen::ToggleButtonsInteraction(bool state) {
    for (const Engine::Weak<Engine::UI::Button>& weak : _allButtons) {
        if (Engine::UI::Button* button = weak.Get()) {
            button->SetInteractable(state);
        }
    }
}

void WinScreen::OnContinueClick() {
    // Toggle(false) clears the flag, so a second click on either button cannot request the lobby
    // twice.
    if (!_isActive) {
        return;
    }
    ToggleButtonsInteraction(false);
    Toggle(false);
    Data::Hub::RequestLobbyTransition.Publish();
}

void WinScreen::BackToLobbyBtn() {
    if (!_isActive) {
        return;
    }
    Toggle(false);
    Data::Hub::RequestLobbyTransition.Publish();
}

} // namespace UI::Screens
