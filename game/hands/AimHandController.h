#pragma once
// Steers an aim point with the drag of a finger held on the hand's panel and drives an aim hand:
// StartAiming once when the finger counts as held, then every fixed step the aim point moves
// (from where it was when the finger went down, by the drag times the sensitivity), the hand
// sways towards it and takes aim; EndAiming on release or when control goes off. A quick tap
// never aims: the panel reports a held finger only after the click time or a move.
//
// It sits in the fixed pass only while control is on and its object is active.
#include "engine/core/Result.h"
#include "engine/core/Weak.h"
#include "game/core/Updatables.h"
#include "game/hands/Aim.h"
#include "game/hands/AimHand.h"
#include "game/hands/HandController.h"
#include "game/hands/HandInput.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Hands {

class AimHandController : public HandController, public UpdateSys::IFixedUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_hand", &AimHandController::_hand)
            .Field("_handInput", &AimHandController::_handInput)
            .Field("_aim", &AimHandController::_aim)
            .Field("_aimSensitivity", &AimHandController::_aimSensitivity)
            .Field("_positiveMoveLimit", &AimHandController::_positiveMoveLimit)
            .Field("_negativeMoveLimit", &AimHandController::_negativeMoveLimit);
    }
    Engine::Result<void> Validate() const;

    const std::string& HandId() const override;
    void ResetToInitialState() override;
    void ToggleControl(bool state) override;

    void OnSystemFixedUpdate(float deltaTime) override;

    bool ControlEnabled() const { return _controlEnabled; }
    bool TakesAim() const { return _takesAim; }
    AimHand* Hand() const { return _hand.Get(); }
    Aim* AimPoint() const { return _aim.Get(); }
    HandInput* Input() const { return _handInput.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SwayHand(AimHand& hand, const Aim& aim) const;

    Engine::Weak<AimHand> _hand;
    Engine::Weak<HandInput> _handInput;
    Engine::Weak<Aim> _aim;
    glm::vec2 _aimSensitivity{9.0f, 6.0f};
    glm::vec3 _positiveMoveLimit{0.2f, 0.2f, 0.0f};
    glm::vec3 _negativeMoveLimit{0.15f, 0.2f, 0.0f};
    bool _takesAim = false;
    bool _controlEnabled = false;
};

} // namespace Hands
