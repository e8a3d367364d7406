#pragma once
// The lobby: the panel before a level, with its Play button and coin counter. Play starts the
// loaded level (LevelStarted) only while the lobby is open and a level can be started; the lobby
// then hides behind its click blocker until the next lobby transition.
//
// Play counts only once the lobby has been open for _playGuardSeconds (unscaled): the second tap of
// a double tap on Continue or Restart would otherwise land on Play and skip the lobby.
//
// A level can be started once its manager has made its first control point current: the manager
// subscribes to LevelStarted in its first frame, after LevelGenerationCompleted, and a start
// published before that would be lost and leave the level standing.
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/core/Subscription.h"
#include "engine/core/Weak.h"
#include "engine/ui/Button.h"

namespace UI {
class SoftCurrencyPanel;
}

namespace UI::Screens {

class LobbyScreen : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_root", &LobbyScreen::_root)
            .Field("_playBtn", &LobbyScreen::_playBtn)
            .Field("_softCurrencyPanel", &LobbyScreen::_softCurrencyPanel)
            .Field("_overlayClickBlocker", &LobbyScreen::_overlayClickBlocker)
            .Field("_playGuardSeconds", &LobbyScreen::_playGuardSeconds);
    }
    Engine::Result<void> Validate() const;

    void Toggle(bool state);
    void ResetToInitialState();
    void OnPlayBtnClicked();
    void OnLabBtnClicked();

    bool IsActive() const { return _isActive; }
    bool LevelGenerated() const { return _levelGenerated; }
    // Whether Play would start the level now.
    bool CanStart() const;
    Engine::UI::Button* PlayButton() const { return _playBtn.Get(); }

private:
    void Awake() override;
    void OnDestroy() override;
    void OnLevelGenerated();

    Engine::Weak<Engine::GameObject> _root;
    Engine::Weak<Engine::UI::Button> _playBtn;
    Engine::Weak<SoftCurrencyPanel> _softCurrencyPanel;
    Engine::Weak<Engine::GameObject> _overlayClickBlocker;
    float _playGuardSeconds = 0.4f;
    bool _isActive = false;
    double _openedAt = 0.0; // unscaled time
    bool _levelGenerated = false;
    Engine::Subscription _managerWatch; // the loaded level manager's first ControlPointChanged
};

} // namespace UI::Screens
