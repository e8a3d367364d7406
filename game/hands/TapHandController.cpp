/*
 * Passes clicks from the full-screen input to a tap hand as camera rays. ToggleControl owns the
 * click subscription through _events, so emptying that group is what cuts the input off.
 */
#include "game/hands/TapHandController.h"

#include "engine/render/Camera.h"
#include "game/hands/FullScreenInput.h"
#include "game/hands/TapHand.h"

namespace Hands {

namespace {

const std::string NoId;

} // namespace

Engine::Result<void> TapHandController::Validate() const {
    using R = Engine::Result<void>;
    if (!_hand) {
        return R::Failure("_hand is not set: name the tap hand it drives");
    }
    if (!_input) {
        return R::Failure("_input is not set: name the full-screen input");
    }
    return R::Success();
}

const std::string& TapHandController::HandId() const {
    const TapHand* hand = _hand.Get();
    return hand != nullptr ? hand->Id() : NoId;
}

void TapHandController::Awake() {
    HandController::Awake();
    // The main camera is looked up once, here; a later change of main camera is not followed.
    _camera.Reset(Engine::Render::Camera::Main());
}

void TapHandController::OnDestroy() {
    _events.Dispose();
}

void TapHandController::DisposeInputEvents() {
    _events.Clear(); // a later ToggleControl(true) starts a fresh group
}

void TapHandController::ToggleControl(bool state) {
    // A repeated call with the same state changes nothing, so one click never reaches the hand
    // through two subscriptions.
    if (state == _controlEnabled) {
        return;
    }
    _controlEnabled = state;
    _events.Clear();
    if (!state) {
        return;
    }
    FullScreenInput* input = _input.Get();
    if (input == nullptr) {
        return;
    }
    _events.Own(input->Click.Subscribe([this](const glm::vec2& screen) {
        const Engine::Render::Camera* camera = _camera.Get();
        TapHand* hand = _hand.Get();
        // Both are resolved at each click, and the click is dropped when either is gone.
        if (camera != nullptr && hand != nullptr) {
            hand->Tap(camera->ScreenPointToRay(screen));
        }
    }));
}

} // namespace Hands
