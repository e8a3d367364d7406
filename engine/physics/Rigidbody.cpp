/*
 * Keeps a rigid body's settings in component fields and mirrors them into a body of the shared
 * physics world, reached through _handle. Awake registers the component; OnEnable or the first
 * force then has EnsureBody build the body from the fields. From there the mass, drag, gravity and
 * constraint setters write field and body together, while velocity and pose come from the body as
 * long as the handle is valid, and from the fields or the transform otherwise. Disabling keeps the
 * body for reuse; Release destroys it.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsScene.h"

namespace Engine::Physics {

namespace {
// One bool per axis from a bit mask. FreezePositionX | FreezePositionZ is 2 | 8 = 10, which gives
// (true, false, true) for the position bits 2, 4 and 8.
glm::bvec3 Flags(int constraints, int x, int y, int z) {
    return {(constraints & x) != 0, (constraints & y) != 0, (constraints & z) != 0};
}
} // namespace

// Release has usually run from OnDestroy already; the emptied handle then keeps the body from
// being destroyed twice.
Rigidbody::~Rigidbody() {
    Release();
}

void Rigidbody::Release() {
    if (!_handle.IsNone()) {
        // Takes the attached colliders and joints with it; their components rebuild if they live on.
        PhysicsScene::World().DestroyBody(_handle);
        _handle = {};
    }
    PhysicsScene::Unregister(*this);
    PhysicsScene::MarkDirty();
}

BodyHandle Rigidbody::EnsureBody() {
    PhysicsWorld& world = PhysicsScene::World();
    // An unregistered component gets its handle back as it is, possibly null, so callers must not
    // count on a live body.
    if (world.IsValid(_handle) || !_registered) {
        return _handle;
    }
    const Transform& t = GetTransform();
    BodyDef def;
    def.Placement = {t.Position(), t.Rotation()};
    def.Mass = _mass;
    def.IsKinematic = _isKinematic;
    def.UseGravity = _useGravity;
    def.Velocity = _velocity;
    def.AngularVelocity = _angularVelocity;
    def.Drag = _drag;
    def.AngularDrag = _angularDrag;
    def.FreezePosition = Flags(_constraints, FreezePositionX, FreezePositionY, FreezePositionZ);
    def.FreezeRotation = Flags(_constraints, FreezeRotationX, FreezeRotationY, FreezeRotationZ);
    def.Layer = Owner().Layer();
    def.Friction = _friction;
    def.Restitution = _bounciness;
    _handle = world.CreateBody(def);
    // The new body already stands where the transform is, so both poses are noted as synced and
    // the transform does not count as moved.
    _syncedPose = def.Placement;
    _syncedLocal = {GetTransform().LocalPosition(), GetTransform().LocalRotation()};
    // A force can ask for the body while the component is disabled; it is then created but kept
    // out of the simulation until OnEnable.
    if (!IsActiveAndEnabled()) {
        world.SetBodyEnabled(_handle, false);
    }
    return _handle;
}

void Rigidbody::Awake() {
    PhysicsScene::Register(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld& world = PhysicsScene::World();
    if (world.IsValid(_handle)) {
        // Back where the object is now, as if new: a pooled object must not keep its old pose.
        const Transform& t = GetTransform();
        // World and local pose are taken together, so that both describe the same moment when they
        // are later compared.
        _syncedPose = {t.Position(), t.Rotation()};
        _syncedLocal = {t.LocalPosition(), t.LocalRotation()};
        world.SetBodyPose(_handle, _syncedPose);
        world.SetBodyEnabled(_handle, true);
    } else {
        EnsureBody();
    }
    PhysicsScene::MarkDirty();
}

// The body and its handle stay, so OnEnable can reuse them. A pending move is dropped and does not
// carry over to the next enable.
void Rigidbody::OnDisable() {
    PhysicsScene::World().SetBodyEnabled(_handle, false);
    _hasMoveTarget = false;
    PhysicsScene::MarkDirty();
}

void Rigidbody::OnDestroy() {
    Release();
}

// The field is written even without a body, since EnsureBody reads it when it creates one.
void Rigidbody::SetMass(float mass) {
    _mass = mass;
    PhysicsScene::World().SetMass(_handle, mass);
}

void Rigidbody::SetKinematic(bool kinematic) {
    // Setting the same value again must not reach the end of the method, where a pending move
    // target is dropped. A real change drops it because a move means something else for each kind
    // of body.
    if (_isKinematic == kinematic) {
        return;
    }
    _isKinematic = kinematic;
    PhysicsScene::World().SetKinematic(_handle, kinematic);
    _hasMoveTarget = false;
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    PhysicsScene::World().SetUseGravity(_handle, useGravity);
}

void Rigidbody::SetDrag(float drag) {
    _drag = drag;
    // The world takes both drags in one call, so each of the two setters sends the other's current
    // value along.
    PhysicsScene::World().SetDrag(_handle, _drag, _angularDrag);
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    _angularDrag = angularDrag;
    PhysicsScene::World().SetDrag(_handle, _drag, _angularDrag);
}

void Rigidbody::SetConstraints(int constraints) {
    _constraints = constraints;
    ApplyConstraints();
}

void Rigidbody::ApplyConstraints() {
    PhysicsWorld& world = PhysicsScene::World();
    world.SetFreezePosition(_handle, Flags(_constraints, FreezePositionX, FreezePositionY, FreezePositionZ));
    world.SetFreezeRotation(_handle, Flags(_constraints, FreezeRotationX, FreezeRotationY, FreezeRotationZ));
}

glm::vec3 Rigidbody::Velocity() const {
    const PhysicsWorld& world = PhysicsScene::World();
    return world.IsValid(_handle) ? world.Velocity(_handle) : _velocity;
}

void Rigidbody::SetVelocity(glm::vec3 velocity) {
    PhysicsWorld& world = PhysicsScene::World();
    if (world.IsValid(_handle)) {
        world.SetVelocity(_handle, velocity);
    } else {
        // Kept as the starting velocity for EnsureBody. Once the body exists, the field is no
        // longer updated.
        _velocity = velocity;
    }
}

glm::vec3 Rigidbody::AngularVelocity() const {
    const PhysicsWorld& world = PhysicsScene::World();
    return world.IsValid(_handle) ? world.AngularVelocity(_handle) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(glm::vec3 angularVelocity) {
    PhysicsWorld& world = PhysicsScene::World();
    if (world.IsValid(_handle)) {
        world.SetAngularVelocity(_handle, angularVelocity);
    } else {
        _angularVelocity = angularVelocity;
    }
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    // EnsureBody instead of _handle, so a force applied before the body exists creates it first.
    PhysicsScene::World().AddForce(EnsureBody(), force, mode);
}

void Rigidbody::AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode) {
    // The body's centre is where the colliders are now; push moved transforms first.
    if (PhysicsScene::IsDirty()) {
        PhysicsScene::SyncTransforms();
    }
    PhysicsScene::World().AddForceAtPosition(EnsureBody(), force, worldPoint, mode);
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
    PhysicsScene::World().AddTorque(EnsureBody(), torque, mode);
}

void Rigidbody::MovePosition(glm::vec3 position) {
    // The first move since the last target starts from the current pose, so setting the position
    // alone keeps the rotation. A later MoveRotation finds the flag set and changes only its half:
    // MovePosition(p) then MoveRotation(q) leaves {p, q}.
    if (!_hasMoveTarget) {
        _moveTarget = {Position(), Rotation()};
    }
    _moveTarget.Position = position;
    _hasMoveTarget = true;
}

void Rigidbody::MoveRotation(glm::quat rotation) {
    // Same rule as in MovePosition: a position already asked for must survive.
    if (!_hasMoveTarget) {
        _moveTarget = {Position(), Rotation()};
    }
    _moveTarget.Rotation = rotation;
    _hasMoveTarget = true;
}

glm::vec3 Rigidbody::Position() const {
    const PhysicsWorld& world = PhysicsScene::World();
    return world.IsValid(_handle) ? world.BodyPose(_handle).Position : GetTransform().Position();
}

glm::quat Rigidbody::Rotation() const {
    const PhysicsWorld& world = PhysicsScene::World();
    return world.IsValid(_handle) ? world.BodyPose(_handle).Rotation : GetTransform().Rotation();
}

Pose Rigidbody::WorldPose() const {
    const PhysicsWorld& world = PhysicsScene::World();
    if (world.IsValid(_handle)) {
        return world.BodyPose(_handle);
    }
    const Transform& t = GetTransform();
    return {t.Position(), t.Rotation()};
}

bool Rigidbody::IsSleeping() const {
    return PhysicsScene::World().IsSleeping(_handle);
}

void Rigidbody::WakeUp() {
    PhysicsScene::World().WakeUp(_handle);
}

} // namespace Engine::Physics
