#pragma once
// The rate-us popup. It answers ShowRateUs: a request from the settings always shows; an
// automatic one (ShouldTransitionToLobby) shows only when the stored answer allows it and sends the
// game to the lobby when the popup closes (at once when it does not show).
//
// Stored answer (the profile's RateUsData): any rating ends automatic prompts for good; cancelling
// an automatic prompt marks a first, then a second cancel, restarts the level count and the
// one-day wait. Five stars open the store page: the configured address (_storePageUrl) followed by
// the application identifier, only through the platform's allowed link schemes.
//
// The buttons act only while the popup is shown: during its fade-out a second press does nothing.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Result.h"
#include "engine/core/Stream.h"
#include "engine/core/Weak.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/HubPayloads.h"
#include "game/ui/rateus/StarButton.h"

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace UI::RateUs {

class RateUsScreen : public Engine::Component {
public:
    static constexpr const char* ReasonAuto = "auto_condition_met";
    static constexpr const char* ReasonUser = "user_action";

    template <class B>
    static void Describe(B& b) {
        b.Field("DelayBetweenShowsInSeconds", &RateUsScreen::DelayBetweenShowsInSeconds)
            .Field("_levelsToShowFirstTime", &RateUsScreen::_levelsToShowFirstTime)
            .Field("_levelsToShowSecondTime", &RateUsScreen::_levelsToShowSecondTime)
            .Field("_sessionsToShowAfter", &RateUsScreen::_sessionsToShowAfter)
            .Field("_minMaxAnimDuration", &RateUsScreen::_minMaxAnimDuration)
            .Field("_animNoThanksAfter", &RateUsScreen::_animNoThanksAfter)
            .Field("_fadeDuration", &RateUsScreen::_fadeDuration)
            .Field("_rateText", &RateUsScreen::_rateText)
            .Field("_rateTextTransparency", &RateUsScreen::_rateTextTransparency)
            .Field("_root", &RateUsScreen::_root)
            .Field("_cg", &RateUsScreen::_cg)
            .Field("_rateBtn", &RateUsScreen::_rateBtn)
            .Field("_noThanksTrm", &RateUsScreen::_noThanksTrm)
            .Field("_rateBtnTrm", &RateUsScreen::_rateBtnTrm)
            .Field("_cancelBtn", &RateUsScreen::_cancelBtn)
            .Field("_starButtons", &RateUsScreen::_starButtons)
            .Field("_storePageUrl", &RateUsScreen::_storePageUrl);
    }
    Engine::Result<void> Validate() const;

    // Minimum wait after a cancel before the next automatic prompt.
    std::int64_t DelayBetweenShowsInSeconds = 86400;

    // Whether an automatic request may show now, from the stored answer and the session count.
    bool ShouldShowRateUs() const;
    bool IsTimePassed() const;
    int SessionsToShowAfter() const { return _sessionsToShowAfter; }
    int LevelsToShowFirstTime() const { return _levelsToShowFirstTime; }
    int LevelsToUnlockToShowSecondTime() const { return _levelsToShowSecondTime; }
    bool IsShown() const { return _shown; }
    // Shown, or still fading out (its backdrop still takes touches).
    bool IsVisible() const;
    int LastSelectedIndex() const { return _lastSelectedIndex; }
    const std::string& StorePageUrl() const { return _storePageUrl; }
    // Its buttons, for whatever presses them (null when gone).
    Engine::UI::Button* RateButton() const { return _rateBtn.Get(); }
    Engine::UI::Button* CancelButton() const { return _cancelBtn.Get(); }
    // The star giving `stars` stars (1 to the number of stars); null when there is none.
    StarButton* Star(int stars) const;
    int StarCount() const { return static_cast<int>(_starButtons.size()); }

    void OnShowRequest(const Data::RateUs::RateUsRequest& request);
    void Show(bool fromMainMenu);
    void Hide(bool instantly);
    void PlayShowAnimation();
    void ResetButtonState();
    void ToggleRateBtn(bool state);
    void OnStarButtonPressed(int index);
    void OnRatePressed();
    void OnCancelPressed();
    void OpenStore();
    void InitButtons();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StopAnimations();
    float RandomPopDuration() const;

    int _levelsToShowFirstTime = 1;
    int _levelsToShowSecondTime = 5;
    int _sessionsToShowAfter = 5;
    glm::vec2 _minMaxAnimDuration{0.15f, 0.2f};
    float _animNoThanksAfter = 1.0f;
    float _fadeDuration = 0.15f;
    Engine::Weak<Engine::UI::Text> _rateText;
    float _rateTextTransparency = 0.3f;
    Engine::Weak<Engine::GameObject> _root;
    Engine::Weak<Engine::UI::CanvasGroup> _cg;
    Engine::Weak<Engine::UI::Button> _rateBtn;
    Engine::Weak<Engine::GameObject> _noThanksTrm;
    Engine::Weak<Engine::GameObject> _rateBtnTrm;
    Engine::Weak<Engine::UI::Button> _cancelBtn;
    std::vector<Engine::Weak<StarButton>> _starButtons;
    // The store page's address before the application identifier ("market://details?id=").
    std::string _storePageUrl;

    int _lastSelectedIndex = -1;
    Engine::Stream<int> _starButtonPressed;
    bool _transitionToMainMenu = false;
    std::function<void()> _disableRoot;
    std::string _showReason;
    bool _shown = false;
    Engine::Tween::SequenceHandle _showSequence;
    Engine::Tween::TweenHandle _fadeOut;
};

} // namespace UI::RateUs
