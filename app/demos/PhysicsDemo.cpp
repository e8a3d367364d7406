/*
 * Sets bodies and agents moving in two unrelated ways. Pusher waits once and then changes the
 * velocity of its target. Patrol gives its agent a first destination and afterwards checks in
 * every fixed step whether it has halted, to send it back the other way.
 */
#include "app/demos/PhysicsDemo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/data/Registry.h"
#include "engine/navigation/NavMeshAgent.h"

namespace Demos {

void Pusher::Start() {
    if (_target.Get() == nullptr) {
        Engine::Log::Error("{}:: ({}) Component not assigned in the inspector", TypeName(), Name());
        return;
    }
    StartRoutine(PushLater());
}

Engine::Routine Pusher::PushLater() {
    co_await Engine::WaitForSeconds(_delay);
    // The body may have gone during the delay; then nothing is pushed and HasPushed stays false.
    if (Engine::Physics::Rigidbody* body = _target.Get()) {
        body->AddForce(_push, Engine::Physics::ForceMode::VelocityChange);
        _pushed = true;
    }
}

void Patrol::Start() {
    if (auto* agent = Owner().GetComponent<Engine::Navigation::NavMeshAgent>()) {
        // The first leg goes to B, which matches _towardsB starting as true.
        agent->SetDestination(_pointB);
    } else {
        Engine::Log::Error("{}:: ({}) needs a NavMeshAgent on its object", TypeName(), Name());
    }
}

void Patrol::FixedUpdate() {
    auto* agent = Owner().GetComponent<Engine::Navigation::NavMeshAgent>();
    if (agent == nullptr || !agent->IsOnNavMesh() || !agent->IsStopped()) {
        return;
    }
    // Arrived (the crowd halts an agent at its stopping distance): head for the other end.
    _towardsB = !_towardsB;
    ++_legs;
    agent->SetDestination(_towardsB ? _pointB : _pointA);
    // The halt is what signals arrival. If the agent still counted as stopped in the next step, it
    // would be turned round again and a leg counted that was never walked.
    agent->Resume();
}

void RegisterPhysicsDemo() {
    Engine::Data::Registry::RegisterComponent<Pusher>("Pusher");
    Engine::Data::Registry::RegisterComponent<Patrol>("Patrol");
}

} // namespace Demos
