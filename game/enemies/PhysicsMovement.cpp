#include "game/enemies/PhysicsMovement.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/UpdateSystemExt.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

namespace Enemies {

namespace {

// Closer than this on the horizontal plane there is no direction left to walk in: arrived.
constexpr float HorizontalArrival = 0.05f;
// A turned forward axis shorter than this has no direction; the body keeps its facing.
constexpr float MinForwardLength = 1e-3f;

glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
    const glm::vec3 delta = to - from;
    const float distance = glm::length(delta);
    return distance <= maxStep || distance == 0.0f ? to : from + delta / distance * maxStep;
}

} // namespace

Engine::Result<void> PhysicsMovement::Validate() const {
    if (Engine::Result<void> tunables = ValidateTunables(); !tunables) {
        return tunables;
    }
    if (_rigidbody.Get() == nullptr) {
        return Engine::Result<void>::Failure("_rigidbody is not set: name the object with the Rigidbody");
    }
    if (_collider.Get() == nullptr) {
        return Engine::Result<void>::Failure(
            "_collider is not set: name the object with the body's collider");
    }
    return Engine::Result<void>::Success();
}

void PhysicsMovement::OnEnable() {
    if (IsMoving.Value()) {
        UpdateSys::UpdateSystemExt::StartFixedUpdate(this);
    }
}

void PhysicsMovement::OnDisable() {
    UpdateSys::UpdateSystemExt::StopFixedUpdate(this);
}

void PhysicsMovement::SetMoving(bool moving) {
    IsMoving.SetValue(moving);
    if (moving) {
        UpdateSys::UpdateSystemExt::StartFixedUpdate(this);
    } else {
        UpdateSys::UpdateSystemExt::StopFixedUpdate(this);
    }
}

void PhysicsMovement::SetDestination(const glm::vec3& dest) {
    _dest = dest;
    Move();
}

void PhysicsMovement::Move() {
    SetMoving(true);
    _destReached = false;
}

void PhysicsMovement::Stop() {
    if (Engine::Physics::Rigidbody* body = _rigidbody.Get()) {
        body->SetVelocity(glm::vec3(0.0f));
    }
    SetMoving(false);
}

void PhysicsMovement::DisablePhysics() {
    if (Engine::Physics::Rigidbody* body = _rigidbody.Get()) {
        body->SetKinematic(true);
    }
    if (Engine::Physics::Collider* collider = _collider.Get()) {
        collider->SetEnabled(false);
    }
}

void PhysicsMovement::Arrive() {
    _destReached = true;
    Stop();
}

void PhysicsMovement::OnSystemFixedUpdate(float deltaTime) {
    Engine::Physics::Rigidbody* body = _rigidbody.Get();
    if (body == nullptr || !IsMoving.Value()) {
        return;
    }
    const glm::vec3 position = body->Position();
    const glm::vec3 offset = _dest - position;
    const glm::vec2 flat(offset.x, offset.z);
    const float flatDistance = glm::length(flat);
    // Straight above or below, the plane holds no direction: that counts as arrived.
    if (glm::length(offset) <= _stoppingDistance || flatDistance < HorizontalArrival) {
        Arrive();
        return;
    }
    if (body->IsKinematic()) {
        return; // disabled at death: its transform places it, not its velocity
    }
    const glm::vec3 dir(flat.x / flatDistance, 0.0f, flat.y / flatDistance);
    // Never past the destination's vertical in one step, or it would swing to and fro about it.
    const float speed =
        deltaTime > 0.0f ? std::min(CurrentSpeed(), flatDistance / deltaTime) : CurrentSpeed();
    const glm::vec3 velocity = body->Velocity();
    body->SetVelocity(glm::vec3(dir.x * speed, velocity.y, dir.z * speed));
    Turn(*body, dir, _rotationSpeed * deltaTime);
}

void PhysicsMovement::Turn(Engine::Physics::Rigidbody& body, const glm::vec3& dir, float maxStep) {
    const glm::quat rotation = body.Rotation();
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, -1.0f);
    const glm::vec3 turned = MoveTowards(forward, dir, maxStep);
    const float length = glm::length(turned);
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    if (length < MinForwardLength) {
        return; // half-way round from facing straight away: no direction, keep the last one
    }
    const glm::vec3 newForward = turned / length;
    if (std::abs(glm::dot(newForward, up)) > 0.999f) {
        return;
    }
    body.MoveRotation(glm::quatLookAt(newForward, up));
}

} // namespace Enemies
