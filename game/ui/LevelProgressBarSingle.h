#pragma once
// The game screen's level bar: the current and next level numbers and how far the level has come.
// It listens to the hub for its whole life (also while hidden, so it can show itself again).
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/ui/Text.h"
#include "game/ui/ProgressBarUI.h"

namespace UI {

class LevelProgressBarSingle : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_progressBar", &LevelProgressBarSingle::_progressBar)
            .Field("_currentLevelText", &LevelProgressBarSingle::_currentLevelText)
            .Field("_nextLevelText", &LevelProgressBarSingle::_nextLevelText);
    }

    // The parts, for widgets built in code.
    void SetParts(ProgressBarUI* bar, Engine::UI::Text* currentLevel, Engine::UI::Text* nextLevel) {
        _progressBar.Reset(bar);
        _currentLevelText.Reset(currentLevel);
        _nextLevelText.Reset(nextLevel);
    }
    void ResetProgress();
    void SetProgress(float progress, bool isInstant);
    // Shows `currentLevel` + 1 and + 2 (levels count from 1 on screen) and empties the bar.
    void SetLevel(int currentLevel);
    // Activates or deactivates the widget's own object.
    void Toggle(bool state);

private:
    void Awake() override;

    Engine::Weak<ProgressBarUI> _progressBar;
    Engine::Weak<Engine::UI::Text> _currentLevelText;
    Engine::Weak<Engine::UI::Text> _nextLevelText;
};

} // namespace UI
