#pragma once
// Components of the demo_physics scene: a crate stack that a push topples, a jointed chain that
// swings down like a ragdoll limb, and agents patrolling a baked floor around walls.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/physics/Rigidbody.h"

#include <glm/glm.hpp>

namespace Demos {

// Gives a rigid body one velocity change after a delay.
class Pusher : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_target", &Pusher::_target).Field("_push", &Pusher::_push).Field("_delay", &Pusher::_delay);
    }
    bool HasPushed() const { return _pushed; }

private:
    void Start() override;
    Engine::Routine PushLater();

    Engine::Weak<Engine::Physics::Rigidbody> _target;
    glm::vec3 _push{3.0f, 0.0f, 0.0f};
    float _delay = 0.5f;
    bool _pushed = false;
};

// Walks its object's NavMeshAgent between two points, turning back at each.
class Patrol : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_pointA", &Patrol::_pointA).Field("_pointB", &Patrol::_pointB);
    }
    unsigned Calls() const override { return Engine::CallsFixedUpdate; }
    int Legs() const { return _legs; }

private:
    void Start() override;
    void FixedUpdate() override;

    glm::vec3 _pointA{0.0f};
    glm::vec3 _pointB{0.0f};
    bool _towardsB = true;
    int _legs = 0;
};

// Registers the demo's own components (the app registers physics and navigation and installs their scenes).
void RegisterPhysicsDemo();

} // namespace Demos
