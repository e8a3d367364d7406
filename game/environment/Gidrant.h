#pragma once
// A hydrant: broken, its top bursts off and two water jets spray from its origins for _duration.
// Every frame each jet is a ray: what it touches takes _damagePerSecond of the effect's element,
// gets the effect anew (a Water effect keeps an enemy wet), and is pushed along the jet: an enemy
// through a muscle hit on its ragdoll, a loose body by a force at the touched point.
#include "engine/core/Weak.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/core/Updatables.h"
#include "game/data/ElementEffect.h"
#include "game/environment/Obstacle.h"

namespace Envirnoment {

class GidrantBreakAnimation;

class Gidrant : public Obstacle, public UpdateSys::IUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        Obstacle::Describe(b);
        b.Field("_layers", &Gidrant::_layers)
            .Field("_maxDistance", &Gidrant::_maxDistance)
            .Field("_damagePerSecond", &Gidrant::_damagePerSecond)
            .Field("_effect", &Gidrant::_effect)
            .Field("_pushForce", &Gidrant::_pushForce)
            .Field("_puppetPushForce", &Gidrant::_puppetPushForce)
            .Field("_duration", &Gidrant::_duration)
            .Field("_rayOrigin1", &Gidrant::_rayOrigin1)
            .Field("_rayOrigin2", &Gidrant::_rayOrigin2)
            .Field("_breakFX", &Gidrant::_breakFX);
    }
    Engine::Result<void> Validate() const;

    bool Used() const { return _used; }
    float TimeLeft() const { return _timer; }

    void OnSystemUpdate(float deltaTime) override;

protected:
    void Break() override;
    void OnDisable() override;

private:
    void ProcessJet(const Engine::GameObject& origin, float deltaTime);

    Engine::Physics::LayerMask _layers = Engine::Physics::AllLayers;
    float _maxDistance = 5.0f;
    float _damagePerSecond = 10.0f;
    Data::ElementEffect _effect{Data::ElementType::Water, 2.0f, 0.0f, false};
    float _pushForce = 25.0f;
    float _puppetPushForce = 1500.0f;
    float _duration = 3.0f;
    Engine::Weak<Engine::GameObject> _rayOrigin1;
    Engine::Weak<Engine::GameObject> _rayOrigin2;
    Engine::Weak<GidrantBreakAnimation> _breakFX;

    bool _used = false;
    float _timer = 0.0f;
};

} // namespace Envirnoment
