#pragma once
// Owns the player's hands. With no power the default hands show; an activated power shows the
// right and left hand controllers serving its id, gives them control and drains the power bar over
// the power's duration, then returns to the default hands. Activating the power already active
// only restarts its timer. The hands leave the view when the finish animation starts and come
// back when the next level is generated.
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/core/Weak.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/Updatables.h"
#include "game/hands/HandController.h"
#include "game/ui/ProgressBarUI.h"

#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace Player {

class PlayerPowersController : public Engine::Component, public UpdateSys::IUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_defaultHands", &PlayerPowersController::_defaultHands)
            .Field("_rightHands", &PlayerPowersController::_rightHands)
            .Field("_leftHands", &PlayerPowersController::_leftHands)
            .Field("_handsParent", &PlayerPowersController::_handsParent)
            .Field("_finalHandsMove", &PlayerPowersController::_finalHandsMove)
            .Field("_progressBar", &PlayerPowersController::_progressBar);
    }
    Engine::Result<void> Validate() const;

    // Seconds the hands take to leave the view at the finish.
    static constexpr float HideHandsDuration = 1.5f;

    bool PowerActivated() const { return _powerActivated; }
    const std::string& ActivePower() const { return _activePower; }
    float PowerTimer() const { return _powerTimer; }
    float PowerDuration() const { return _powerDuration; }

    void ActivatePower(const std::string& id, float duration);
    void DisablePower();
    // Restarts the timer with a new full length.
    void UpdatePowerDuration(float duration);
    void HideHands();
    void ShowHands();
    void ResetToInitialState();

    void OnSystemUpdate(float deltaTime) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ChooseHands(const std::vector<Engine::Weak<Hands::HandController>>& hands, const std::string& id);
    void SetBar(float fraction) const;
    void KillHideTweens();

    Engine::Weak<Engine::GameObject> _defaultHands;
    std::vector<Engine::Weak<Hands::HandController>> _rightHands;
    std::vector<Engine::Weak<Hands::HandController>> _leftHands;
    Engine::Weak<Engine::GameObject> _handsParent;
    glm::vec3 _finalHandsMove{0.0f};
    Engine::Weak<UI::ProgressBarUI> _progressBar;

    bool _powerActivated = false;
    std::string _activePower;
    float _powerTimer = 0.0f;
    float _powerDuration = 0.0f;
    Engine::Tween::TweenHandle _hideParent;
    Engine::Tween::TweenHandle _hideDefault;
};

} // namespace Player
