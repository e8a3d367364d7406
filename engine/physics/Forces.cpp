// Velocities, forces and torques. Kinematic bodies ignore forces: they go where they are moved.
#include "engine/physics/WorldImpl.h"

namespace Engine::Physics {

namespace {

// World-space inertia tensor, so torques in the mass-free modes can be turned into real ones.
// Axes with zero inverse inertia (frozen) get zero.
btVector3 WorldInertiaTimes(const btRigidBody& rigid, const btVector3& v) {
    const btVector3& inv = rigid.getInvInertiaDiagLocal();
    const btMatrix3x3& basis = rigid.getWorldTransform().getBasis();
    // The inertia is diagonal in the body's local frame, so v is turned into that frame, scaled
    // per axis and turned back.
    const btVector3 local = v * basis; // basis^T · v
    // Dividing by the inverse inertia multiplies by the inertia, and the test avoids dividing by
    // zero. Inverse (0.5, 0, 0.25) with local (1, 1, 1) gives (2, 0, 4).
    const btVector3 scaled(inv.x() > 0 ? local.x() / inv.x() : 0, inv.y() > 0 ? local.y() / inv.y() : 0,
                           inv.z() > 0 ? local.z() / inv.z() : 0);
    return basis * scaled;
}

// Gives null both for a handle without a live body and for a kinematic body, so callers need a
// single check to ignore either.
BodySlot* Dynamic(PhysicsWorld::Impl& impl, BodyHandle handle) {
    BodySlot* body = impl.Bodies.Get(handle);
    return body != nullptr && !body->IsKinematic ? body : nullptr;
}

} // namespace

// Kinematic bodies can be read too, unlike in the setter. A handle without a body reads as zero,
// the same as a body at rest.
glm::vec3 PhysicsWorld::Velocity(BodyHandle handle) const {
    const BodySlot* body = _impl->Bodies.Get(handle);
    return body != nullptr ? ToGlm(body->Rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetVelocity(BodyHandle handle, glm::vec3 velocity) {
    if (BodySlot* body = Dynamic(*_impl, handle)) {
        body->Rigid->setLinearVelocity(ToBt(velocity));
        // Bullet does not move sleeping bodies, so without waking it a resting body would not act
        // on the new velocity.
        body->Rigid->activate(true);
    }
}

glm::vec3 PhysicsWorld::AngularVelocity(BodyHandle handle) const {
    const BodySlot* body = _impl->Bodies.Get(handle);
    return body != nullptr ? ToGlm(body->Rigid->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(BodyHandle handle, glm::vec3 angularVelocity) {
    if (BodySlot* body = Dynamic(*_impl, handle)) {
        body->Rigid->setAngularVelocity(ToBt(angularVelocity));
        body->Rigid->activate(true);
    }
}

// Force and Acceleration add up in Bullet until the step uses them, while Impulse and
// VelocityChange alter the velocity at once. Multiplying by the mass cancels Bullet's division by
// it: for mass 2 and an input of 10, Force accelerates by 5 and Acceleration by 10, and Impulse
// adds 5 to the velocity and VelocityChange 10.
void PhysicsWorld::AddForce(BodyHandle handle, glm::vec3 force, ForceMode mode) {
    BodySlot* body = Dynamic(*_impl, handle);
    if (body == nullptr) {
        return;
    }
    btRigidBody& rigid = *body->Rigid;
    const btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force:
        rigid.applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        rigid.applyCentralForce(f * body->Mass);
        break;
    case ForceMode::Impulse:
        rigid.applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        rigid.applyCentralImpulse(f * body->Mass);
        break;
    }
    rigid.activate(true);
}

void PhysicsWorld::AddForceAtPosition(BodyHandle handle, glm::vec3 force, glm::vec3 worldPoint,
                                      ForceMode mode) {
    BodySlot* body = Dynamic(*_impl, handle);
    if (body == nullptr) {
        return;
    }
    btRigidBody& rigid = *body->Rigid;
    const btVector3 f = ToBt(force);
    // Bullet expects the point as a world-space offset from the centre of mass, and derives the
    // torque from arm × force. A point at the centre gives no spin.
    const btVector3 arm = ToBt(worldPoint) - rigid.getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force:
        rigid.applyForce(f, arm);
        break;
    case ForceMode::Acceleration:
        // The mass factor scales the torque as well, so the linear effect is free of mass but the
        // spin still depends on the body's inertia.
        rigid.applyForce(f * body->Mass, arm);
        break;
    case ForceMode::Impulse:
        rigid.applyImpulse(f, arm);
        break;
    case ForceMode::VelocityChange:
        rigid.applyImpulse(f * body->Mass, arm);
        break;
    }
    rigid.activate(true);
}

// Follows the same four modes as AddForce, with the inertia tensor in the place of the mass.
void PhysicsWorld::AddTorque(BodyHandle handle, glm::vec3 torque, ForceMode mode) {
    BodySlot* body = Dynamic(*_impl, handle);
    if (body == nullptr) {
        return;
    }
    btRigidBody& rigid = *body->Rigid;
    const btVector3 t = ToBt(torque);
    switch (mode) {
    case ForceMode::Force:
        rigid.applyTorque(t);
        break;
    case ForceMode::Acceleration:
        // Bullet multiplies the torque by the inverse inertia, which undoes this factor. With
        // inverse inertia 0.5 about the axis, an input of 3 becomes a torque of 6 and an angular
        // acceleration of 3 again.
        rigid.applyTorque(WorldInertiaTimes(rigid, t));
        break;
    case ForceMode::Impulse:
        rigid.applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        rigid.applyTorqueImpulse(WorldInertiaTimes(rigid, t));
        break;
    }
    rigid.activate(true);
}

} // namespace Engine::Physics
