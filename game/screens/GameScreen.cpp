/*
 * Fades the in-level panel through one tweener, where DoB shows it and DoA hides it. Toggle
 * records the requested state in _isActive, which therefore says nothing about whether the fade
 * has finished.
 */
#include "game/screens/GameScreen.h"

#include "engine/core/GameObject.h"
#include "game/core/Hub.h"
#include "game/profile/PlayerProfile.h"
#include "game/screens/ScreenChecks.h"
#include "game/ui/SoftCurrencyPanel.h"
#include "game/ui/Tweener.h"

namespace UI::Screens {

Engine::Result<void> GameScreen::Validate() const {
    return RequireSet({{"_root", _root.Get() != nullptr}, {"_fadeTweener", _fadeTweener.Get() != nullptr}});
}

void GameScreen::Awake() {
    using Data::Hub;
    if (Engine::GameObject* root = _root.Get()) {
        CreateAndHide(*root);
    }
    Own(Hub::LevelStarted.Subscribe([this] {
        // Coins are refreshed before the fade, so the panel does not come up with the count of the
        // previous level.
        ResetToInitialState();
        Toggle(true);
    }));
    auto close = [this] { Toggle(false); };
    Own(Hub::LevelComplete.Subscribe(close));
    Own(Hub::LevelFailed.Subscribe(close));
    Own(Hub::RequestLobbyTransition.Subscribe([this] {
        // The end of the level may have closed the panel already; the check avoids asking for the
        // same fade-out twice.
        if (_isActive) {
            Toggle(false);
        }
    }));
}

void GameScreen::Start() {
    _isActive = false;
    if (ABTweener* fade = _fadeTweener.Get()) {
        fade->DoA();
    }
}

void GameScreen::Toggle(bool state) {
    _isActive = state;
    ABTweener* fade = _fadeTweener.Get();
    if (fade == nullptr) {
        return;
    }
    if (state) {
        fade->DoB();
    } else {
        fade->DoA();
    }
}

void GameScreen::ResetToInitialState() {
    if (SoftCurrencyPanel* coins = _softCurrencyPanel.Get()) {
        coins->SetValue(Profile::PlayerProfile::SoftCurrency());
    }
}

} // namespace UI::Screens
