#pragma once
// Swallows interface input from its creation until a short while after the engine's start-up splash
// has finished, then deactivates its object. The input is held back through the event system's
// input block, taken while the blocker is enabled.
#include "engine/core/Component.h"
#include "game/core/Updatables.h"

namespace UI {

class SplashScreenBlocker : public Engine::Component, public UpdateSys::IUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_delayBeforeDisable", &SplashScreenBlocker::_delayBeforeDisable);
    }

    // Whether the start-up splash has finished. Our engine shows none, so by default it always has;
    // a platform with a splash sets its own query.
    static void SetSplashFinishedQuery(bool (*query)());
    static bool SplashFinished();

    void OnSystemUpdate(float deltaTime) override;
    bool IsHiding() const { return _delayBeforeHiding; }

private:
    void OnEnable() override;
    void OnDisable() override;

    float _delayBeforeDisable = 0.1f;
    float _delayTimer = 0.0f;
    bool _delayBeforeHiding = false;
    bool _blocking = false;
};

} // namespace UI
