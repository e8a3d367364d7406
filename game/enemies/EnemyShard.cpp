/*
 * Switches a shard between riding along and flying free by changing its rigid body and collider
 * together, and passes pushes to the body. Physics has to be on before a push, or the kinematic
 * body ignores it.
 */
#include "game/enemies/EnemyShard.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Enemies {

Engine::Result<void> EnemyShard::Validate() const {
    if (!_rigidbody) {
        return Engine::Result<void>::Failure("_rigidbody is not set: a shard needs its rigid body");
    }
    if (!_collider) {
        return Engine::Result<void>::Failure("_collider is not set: a shard needs its collider");
    }
    return Engine::Result<void>::Success();
}

void EnemyShard::Awake() {
    // Forces the riding state at startup, whatever the body and collider were authored with.
    TogglePhysics(false);
}

void EnemyShard::TogglePhysics(bool state) {
    if (Engine::Physics::Rigidbody* body = _rigidbody.Get()) {
        // Inverted: true frees the body, false makes it kinematic.
        body->SetKinematic(!state);
    }
    if (Engine::Physics::Collider* collider = _collider.Get()) {
        collider->SetEnabled(state);
    }
}

void EnemyShard::AddForce(const glm::vec3& force, Engine::Physics::ForceMode mode) {
    if (Engine::Physics::Rigidbody* body = _rigidbody.Get()) {
        body->AddForce(force, mode);
    }
}

void EnemyShard::AddTorque(const glm::vec3& force, Engine::Physics::ForceMode mode) {
    if (Engine::Physics::Rigidbody* body = _rigidbody.Get()) {
        body->AddTorque(force, mode);
    }
}

} // namespace Enemies
