#pragma once
// A kill zone on a trigger volume: anything damageable that enters takes a hit of its target's
// whole health (as Other, which a body part still scales by its own multiplier), and the entering
// collider's object is switched off. Colliders with nothing damageable behind them are ignored.
#include "engine/core/Component.h"
#include "engine/physics/ContactHandlers.h"

namespace Envirnoment {

class DeathTrigger : public Engine::Component, public Engine::Physics::ITriggerHandler {
public:
    template <class B>
    static void Describe(B&) {}

    void OnTriggerEnter(Engine::Physics::Collider& other) override;
};

} // namespace Envirnoment
