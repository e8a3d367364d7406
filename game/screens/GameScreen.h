#pragma once
// The in-level panel (level bar, coin counter). It fades in on LevelStarted and out when the level
// ends or the lobby is asked for. Its root is shown by the fade tweener's B state only.
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/core/Weak.h"

namespace UI {
class ABTweener;
class SoftCurrencyPanel;
} // namespace UI

namespace UI::Screens {

class GameScreen : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_root", &GameScreen::_root)
            .Field("_fadeTweener", &GameScreen::_fadeTweener)
            .Field("_softCurrencyPanel", &GameScreen::_softCurrencyPanel);
    }
    Engine::Result<void> Validate() const;

    void Toggle(bool state);
    void ResetToInitialState();

    bool IsActive() const { return _isActive; }

private:
    void Awake() override;
    void Start() override;

    Engine::Weak<Engine::GameObject> _root;
    Engine::Weak<ABTweener> _fadeTweener;
    Engine::Weak<SoftCurrencyPanel> _softCurrencyPanel;
    bool _isActive = false;
};

} // namespace UI::Screens
