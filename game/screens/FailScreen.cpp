/*
 * Opens and closes the fail panel in answer to hub events. Awake wires the events and hides the
 * root; from then on each generated level rewrites the headline, a failed level opens the panel,
 * and Restart asks for the lobby. Later changes go through Toggle, which keeps _isActive in step.
 */
#include "game/screens/FailScreen.h"

#include "engine/core/GameObject.h"
#include "game/audio/AudioEventExt.h"
#include "game/core/Hub.h"
#include "game/screens/ScreenChecks.h"
#include "game/ui/Tweener.h"
#include "game/utility/StringCache.h"

namespace UI::Screens {

Engine::Result<void> FailScreen::Validate() const {
    return RequireSet({{"_root", _root.Get() != nullptr},
                       {"_levelFailedText", _levelFailedText.Get() != nullptr},
                       {"_fadeTweener", _fadeTweener.Get() != nullptr},
                       {"_restartBtn", _restartBtn.Get() != nullptr}});
}

void FailScreen::Awake() {
    using Data::Hub;
    if (Engine::UI::Button* button = _restartBtn.Get()) {
        Own(button->OnClick().Subscribe([this] { ReloadLevel(); }));
    }
    Own(Hub::ShowRateUs.Subscribe([this] {
        if (_isActive) {
            Toggle(false);
        }
    }));
    Own(Hub::LevelGenerationCompleted.Subscribe([this](const Data::Levels::LevelMetaData& m) {
        SetupState(m);
        if (_isActive) {
            Toggle(false);
        }
    }));
    Own(Hub::LevelFailed.Subscribe([this] { Toggle(true); }));
    if (Engine::GameObject* root = _root.Get()) {
        CreateAndHide(*root);
    }
}

void FailScreen::SetupState(const Data::Levels::LevelMetaData& metaData) {
    if (Engine::UI::Text* text = _levelFailedText.Get()) {
        // The index counts from zero: VisualLevelIndex 2 is passed on as 3, which the default
        // format turns into "Level 3".
        text->SetText(FormatHeadline(_levelFailedStr,
                                     Utility::StringCache::CachedString(metaData.VisualLevelIndex + 1)));
    }
}

void FailScreen::Toggle(bool state) {
    _isActive = state;
    if (!state) {
        if (Engine::GameObject* root = _root.Get()) {
            root->SetActive(false);
        }
        return;
    }
    // Opening does not activate the root here, so showing it is left to the tween. ForceA comes
    // first so that the fade starts from A even when the panel is already open.
    if (ABTweener* fade = _fadeTweener.Get()) {
        fade->ForceA();
        fade->DoB();
    }
    if (_failSound != nullptr) {
        Audio::AudioEventExt::PoolPlay(_failSound);
    }
}

void FailScreen::ReloadLevel() {
    // A second press does nothing once Toggle(false) below has cleared the flag.
    if (!_isActive) {
        return;
    }
    Data::Hub::RequestLobbyTransition.Publish();
    Toggle(false);
}

} // namespace UI::Screens
