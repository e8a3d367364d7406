#pragma once
// Turns a click anywhere on the hand panels into the camera ray through it, for a tap hand, while
// control is on.
#include "engine/core/Result.h"
#include "engine/core/Subscription.h"
#include "engine/core/Weak.h"
#include "engine/render/Camera.h"
#include "game/hands/FullScreenInput.h"
#include "game/hands/HandController.h"
#include "game/hands/TapHand.h"

namespace Hands {

class TapHandController : public HandController {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_hand", &TapHandController::_hand).Field("_input", &TapHandController::_input);
    }
    Engine::Result<void> Validate() const;

    const std::string& HandId() const override;
    void ToggleControl(bool state) override;
    void DisposeInputEvents();

    bool ControlEnabled() const { return _controlEnabled; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Weak<TapHand> _hand;
    Engine::Weak<FullScreenInput> _input;
    Engine::Weak<Engine::Render::Camera> _camera;
    Engine::DisposableGroup _events;
    bool _controlEnabled = false;
};

} // namespace Hands
