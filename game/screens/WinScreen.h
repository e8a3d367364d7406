#pragma once
// The win panel: a headline naming the level just won, the leaderboard (its climb starts as the
// panel opens), Continue and back-to-lobby. It opens
// _levelCompleteDelay seconds after LevelComplete (the finish animation plays meanwhile) and
// publishes WinSceenShown; either button closes it and asks for the lobby.
//
// A lobby transition cancels a pending opening: otherwise a panel asked for by the debug options or
// a quick return would open over the next lobby.
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/core/Routine.h"
#include "engine/core/Weak.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/HubPayloads.h"

#include <string>
#include <vector>

namespace UI {
class ABTweener;
}
namespace UI::Leaderboard {
class LeaderboardUI;
}

namespace UI::Screens {

class WinScreen : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_root", &WinScreen::_root)
            .Field("_fadeTweener", &WinScreen::_fadeTweener)
            .Field("_leaderboardUI", &WinScreen::_leaderboardUI)
            .Field("_levelCompleteText", &WinScreen::_levelCompleteText)
            .Field("_levelCompleteStr", &WinScreen::_levelCompleteStr)
            .Field("_levelCompleteDelay", &WinScreen::_levelCompleteDelay)
            .Field("_continueBtn", &WinScreen::_continueBtn)
            .Field("_backToLobbyBtn", &WinScreen::_backToLobbyBtn);
    }
    Engine::Result<void> Validate() const;

    void Toggle(bool state);
    void ToggleButtonsInteraction(bool state);
    void SetupInitialState();
    void OnContinueClick();
    void BackToLobbyBtn();
    Engine::Routine ToggleAfterDelay(bool state, float delay);

    bool IsActive() const { return _isActive; }
    Engine::UI::Button* ContinueButton() const { return _continueBtn.Get(); }
    Engine::UI::Button* BackToLobbyButton() const { return _backToLobbyBtn.Get(); }

private:
    void Awake() override;
    void CancelDelayedToggle();

    Engine::Weak<Engine::GameObject> _root;
    Engine::Weak<ABTweener> _fadeTweener;
    Engine::Weak<Leaderboard::LeaderboardUI> _leaderboardUI; // optional: a panel without a board
    Engine::Weak<Engine::UI::Text> _levelCompleteText;
    std::string _levelCompleteStr = "Level {0} completed!";
    float _levelCompleteDelay = 2.0f;
    Engine::Weak<Engine::UI::Button> _continueBtn;
    Engine::Weak<Engine::UI::Button> _backToLobbyBtn;
    bool _isActive = false;
    Data::Levels::LevelMetaData _metaData;
    std::vector<Engine::Weak<Engine::UI::Button>> _allButtons;
    Engine::RoutineHandle _delayedToggle;
};

} // namespace UI::Screens
