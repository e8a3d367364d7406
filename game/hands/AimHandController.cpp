/*
 * Turns a held finger into aiming by polling the panel each fixed step and comparing the answer
 * with _takesAim, which marks the steps where aiming starts or stops. Within a step the aim point
 * moves first, the hand then sways and turns to it, and TakeAim comes last so that it works from
 * this step's pose. Control and activation can change in either order, so ToggleControl and
 * OnEnable each check the other's condition before registering.
 */
#include "game/hands/AimHandController.h"

#include "engine/core/GameObject.h"
#include "game/core/UpdateSystemExt.h"
#include "game/hands/Aim.h"
#include "game/hands/AimHand.h"
#include "game/hands/HandInput.h"

namespace Hands {

namespace {

const std::string NoId;

} // namespace

Engine::Result<void> AimHandController::Validate() const {
    using R = Engine::Result<void>;
    if (!_hand) {
        return R::Failure("_hand is not set: name the aim hand it drives");
    }
    if (!_handInput) {
        return R::Failure("_handInput is not set: name the hand's touch panel");
    }
    if (!_aim) {
        return R::Failure("_aim is not set: name the aim point");
    }
    return R::Success();
}

const std::string& AimHandController::HandId() const {
    const AimHand* hand = _hand.Get();
    return hand != nullptr ? hand->Id() : NoId;
}

void AimHandController::ResetToInitialState() {
    // Control goes off first, which ends aiming before the hand is moved. The hand must be home
    // before the aim point is placed, since the point is put at the hand's position.
    HandController::ResetToInitialState();
    AimHand* hand = _hand.Get();
    if (hand != nullptr) {
        hand->ResetToInitialState();
    }
    if (Aim* aim = _aim.Get(); aim != nullptr && hand != nullptr) {
        aim->SetWorldPosition(hand->GetTransform().Position());
    }
}

void AimHandController::ToggleControl(bool state) {
    if (state == _controlEnabled) {
        return;
    }
    _controlEnabled = state;
    if (state) {
        if (IsActiveAndEnabled()) {
            UpdateSys::UpdateSystemExt::StartFixedUpdate(this);
        }
        return;
    }
    UpdateSys::UpdateSystemExt::StopFixedUpdate(this);
    _takesAim = false;
    AimHand* hand = _hand.Get();
    Aim* aim = _aim.Get();
    if (hand != nullptr && aim != nullptr) {
        hand->EndAiming(*aim);
    }
}

void AimHandController::OnEnable() {
    if (_controlEnabled) {
        UpdateSys::UpdateSystemExt::StartFixedUpdate(this);
    }
}

void AimHandController::OnDisable() {
    UpdateSys::UpdateSystemExt::StopFixedUpdate(this);
}

void AimHandController::OnSystemFixedUpdate(float deltaTime) {
    AimHand* hand = _hand.Get();
    Aim* aim = _aim.Get();
    const HandInput* input = _handInput.Get();
    if (hand == nullptr || aim == nullptr || input == nullptr) {
        return;
    }
    if (input->HasPointer()) {
        if (!_takesAim) {
            _takesAim = true;
            // Saved once per hold: the drag is the whole distance from the press, so saving every
            // step would add it again and again.
            aim->SaveLocalPos();
            hand->StartAiming(*aim);
        }
        const glm::vec2 drag = input->NormDrag();
        // A drag of (0.5, 0.25) with sensitivity (9, 6) asks for an offset of (4.5, 1.5), before
        // the box clamps it.
        aim->TranslateFromSavedPos({drag.x * _aimSensitivity.x, drag.y * _aimSensitivity.y, 0.0f});
        SwayHand(*hand, *aim);
        hand->TakeAim(*aim, deltaTime);
    } else if (_takesAim) {
        _takesAim = false;
        hand->EndAiming(*aim);
    }
}

void AimHandController::SwayHand(AimHand& hand, const Aim& aim) const {
    const glm::vec3 n = aim.GetNormalizedTargetPosition();
    Engine::Transform& t = hand.GetTransform();
    // The limits are magnitudes and n gives the sign: n.x of -1 with a negative limit of 0.15
    // moves the hand to -0.15.
    t.SetLocalPosition({n.x * (n.x > 0.0f ? _positiveMoveLimit.x : _negativeMoveLimit.x),
                        n.y * (n.y > 0.0f ? _positiveMoveLimit.y : _negativeMoveLimit.y), 0.0f});
    t.LookAt(aim.TargetPosition()); // a target on the hand keeps the last turn
}

} // namespace Hands
