#pragma once
// The fail panel: a headline naming the level, and Restart, which asks for the lobby with the same
// level loaded again. It fades in from fully hidden on LevelFailed and plays the fail sound.
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/core/Weak.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/HubPayloads.h"

#include <string>

namespace Audio {
class AudioEvent;
}
namespace UI {
class ABTweener;
}

namespace UI::Screens {

class FailScreen : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_root", &FailScreen::_root)
            .Field("_levelFailedText", &FailScreen::_levelFailedText)
            .Field("_levelFailedStr", &FailScreen::_levelFailedStr)
            .Field("_fadeTweener", &FailScreen::_fadeTweener)
            .Field("_restartBtn", &FailScreen::_restartBtn)
            .Field("_failSound", &FailScreen::_failSound);
    }
    Engine::Result<void> Validate() const;

    void SetupState(const Data::Levels::LevelMetaData& metaData);
    void Toggle(bool state);
    void ReloadLevel();

    bool IsActive() const { return _isActive; }
    Engine::UI::Button* RestartButton() const { return _restartBtn.Get(); }

private:
    void Awake() override;

    Engine::Weak<Engine::GameObject> _root;
    Engine::Weak<Engine::UI::Text> _levelFailedText;
    std::string _levelFailedStr = "Level {0}";
    Engine::Weak<ABTweener> _fadeTweener;
    Engine::Weak<Engine::UI::Button> _restartBtn;
    const Audio::AudioEvent* _failSound = nullptr;
    bool _isActive = false;
};

} // namespace UI::Screens
