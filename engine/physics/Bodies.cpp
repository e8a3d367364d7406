// Rigid bodies: creation, placement, mass, kinematic state and the settings that shape their motion.
#include "engine/core/Log.h"
#include "engine/physics/WorldImpl.h"

#include <algorithm>
#include <cmath>

namespace Engine::Physics {

namespace {

// Bullet takes a mass of zero to mean a body that can't move, so the mass of a dynamic body is
// kept above it by this floor.
constexpr float MinimumMass = 1e-4f;

// Bullet scales motion on each axis by these factors: 0 holds the axis, 1 leaves it free. Freezing
// only y gives (1, 0, 1).
btVector3 Factor(glm::bvec3 frozen) {
    return {frozen.x ? 0.0f : 1.0f, frozen.y ? 0.0f : 1.0f, frozen.z ? 0.0f : 1.0f};
}

// Drag as authored means v ← v / (1 + drag·h) per step; Bullet damps by (1 − d)^h.
float DampingFor(float drag, float h) {
    // Solving (1 − d)^h = 1 / (1 + drag·h) for d gives the formula below. With drag 1 and h 0.02,
    // d = 1 − 1.02^−50 ≈ 0.628, and 0.372^0.02 ≈ 0.980 = 1 / 1.02. The step h must be above zero,
    // since the exponent divides by it.
    if (drag <= 0.0f) {
        return 0.0f;
    }
    return std::clamp(1.0f - std::pow(1.0f + drag * h, -1.0f / h), 0.0f, 1.0f);
}

float SaneMass(float mass) {
    // Written as a negated comparison so that NaN is raised to the minimum too, as are zero and
    // negative masses.
    if (!(mass >= MinimumMass)) {
        Log::Warning("Physics: rigid body mass {} raised to {}", mass, MinimumMass);
        return MinimumMass;
    }
    return mass;
}

} // namespace

// Carries the slot's mass and kinematic state into Bullet; run it after either changes, or after
// the compound's shapes do, since inertia depends on them. body.Mass is left alone while
// kinematic, so switching back restores it.
void PhysicsWorld::Impl::ApplyMassProperties(BodySlot& body) {
    btRigidBody& rigid = *body.Rigid;
    if (body.IsKinematic) {
        // Must come before the flags are set, because a zero mass makes Bullet raise the static
        // flag that the next statement clears.
        rigid.setMassProps(0.0f, btVector3(0, 0, 0));
        // Bullet marks mass-0 bodies static; a kinematic body must still meet static triggers.
        rigid.setCollisionFlags((rigid.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
        // A kinematic body is kept from falling asleep, so it goes on following its motion state.
        rigid.forceActivationState(DISABLE_DEACTIVATION);
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        if (body.Compound->getNumChildShapes() > 0) {
            body.Compound->calculateLocalInertia(body.Mass, inertia);
        }
        // A body with no solid collider (or a flat one) still turns like a small ball.
        const float fallback = 0.1f * body.Mass;
        // Zero inertia would make Bullet refuse to turn the body about that axis. The fallback
        // equals a solid ball of radius 0.5 (0.4 · m · 0.25), so a mass of 10 gets 1 per axis. The
        // negated test catches NaN as well.
        for (int axis = 0; axis < 3; ++axis) {
            if (!(inertia[axis] > 0.0f)) {
                inertia[axis] = fallback;
            }
        }
        rigid.setCollisionFlags(rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid.setMassProps(body.Mass, inertia);
        // Forced, because Bullet's plain setter ignores a change away from DISABLE_DEACTIVATION,
        // which a formerly kinematic body still has.
        rigid.forceActivationState(ACTIVE_TAG);
        rigid.activate(true);
    }
    // Bullet solves with the world-space inverse inertia, which is refreshed here from the new
    // local values and the current rotation.
    rigid.updateInertiaTensor();
}

// The converted values depend on the step length as well as the drag, so they hold only for the
// FixedStep they were computed with.
void PhysicsWorld::Impl::ApplyDamping(BodySlot& body) {
    const float h = Settings.FixedStep;
    body.Rigid->setDamping(DampingFor(body.Drag, h), DampingFor(body.AngularDrag, h));
}

// The flag stops the world from handing the body its own gravity on entry, but doesn't clear
// gravity already set, hence the explicit zero. Bullet turns the acceleration into a force using
// the current mass, so call this after ApplyMassProperties.
void PhysicsWorld::Impl::ApplyGravityFlag(BodySlot& body) {
    btRigidBody& rigid = *body.Rigid;
    if (body.UseGravity) {
        rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(ToBt(Settings.Gravity));
    } else {
        rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::Impl::AddBodyToWorld(BodySlot& body) {
    if (body.InWorld || !body.Enabled) {
        return;
    }
    // Explicit group and mask bits matter: without them Bullet picks the group by whether the body
    // is static or kinematic, and SetKinematic could no longer flip a body in place.
    World->addRigidBody(body.Rigid.get(), -1, -1);
    // Set before the joint loop, which reads this flag back through the body's handle.
    body.InWorld = true;
    ApplyGravityFlag(body);
    for (std::uint32_t collider : body.Colliders) {
        SyncColliderObject(collider);
    }
    for (std::uint32_t joint : body.Joints) {
        JointSlot& slot = Joints.At(joint);
        const BodySlot* a = Bodies.Get(slot.BodyA);
        const BodySlot* b = Bodies.Get(slot.BodyB);
        const bool bothIn =
            (a != nullptr && a->InWorld) && (slot.BodyB.IsNone() || (b != nullptr && b->InWorld));
        // A joint enters with the later of its two bodies: enabling A alone leaves it out,
        // enabling B then adds it. With no BodyB, A is enough. Bullet's second argument disables
        // collision between the linked bodies, hence the negation.
        if (!slot.InWorld && bothIn) {
            World->addConstraint(slot.Constraint.get(), !slot.CollideConnected);
            slot.InWorld = true;
        }
    }
}

void PhysicsWorld::Impl::RemoveBodyFromWorld(BodySlot& body) {
    if (!body.InWorld) {
        return;
    }
    // Constraints leave before the body they refer to. Their slots stay in body.Joints, so
    // AddBodyToWorld can put them back.
    for (std::uint32_t joint : body.Joints) {
        JointSlot& slot = Joints.At(joint);
        if (slot.InWorld) {
            World->removeConstraint(slot.Constraint.get());
            slot.InWorld = false;
        }
    }
    World->removeRigidBody(body.Rigid.get());
    body.InWorld = false;
    for (std::uint32_t collider : body.Colliders) {
        SyncColliderObject(collider);
    }
}

// Refills the compound from the body's colliders. It takes only the rigid body out and back, not
// through RemoveBodyFromWorld, so InWorld stays true and joints are left in place.
void PhysicsWorld::Impl::RebuildBodyShape(std::uint32_t bodyIndex) {
    BodySlot& body = Bodies.At(bodyIndex);
    // Leaving the world drops the cached pairs, whose contact points name old child indices.
    const bool wasInWorld = body.InWorld;
    if (wasInWorld) {
        World->removeRigidBody(body.Rigid.get());
    }
    btCompoundShape& compound = *body.Compound;
    while (compound.getNumChildShapes() > 0) {
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    }
    body.SolidLayers = 0;
    for (std::uint32_t index : body.Colliders) {
        ColliderSlot& collider = Colliders.At(index);
        // Triggers are kept out of the compound, so they add neither contacts nor inertia.
        // SolidLayers ends up as the union of the layers that went in.
        if (collider.Enabled && !collider.IsTrigger) {
            compound.addChildShape(ColliderLocalTransform(collider), collider.ShapeObject.get());
            body.SolidLayers |= MaskOf(collider.Layer);
        }
    }
    // Has to precede the mass update, because Bullet derives a compound's inertia from its local
    // bounding box.
    compound.recalculateLocalAabb();
    ApplyMassProperties(body);
    if (wasInWorld) {
        World->addRigidBody(body.Rigid.get(), -1, -1);
        ApplyGravityFlag(body);
    }
}

// Colliders with an object of their own in the world don't follow the rigid body by themselves.
// Their bounds are refreshed at once so that the broadphase finds them at the new place.
void PhysicsWorld::Impl::UpdateBodyTriggers(const BodySlot& body) {
    for (std::uint32_t index : body.Colliders) {
        ColliderSlot& collider = Colliders.At(index);
        if (collider.InWorld) {
            collider.Object->setWorldTransform(ColliderWorldTransform(collider));
            World->updateSingleAabb(collider.Object.get());
        }
    }
}

BodyHandle PhysicsWorld::CreateBody(const BodyDef& def) {
    Impl& impl = *_impl;
    const BodyHandle handle = impl.Bodies.Emplace();
    BodySlot& body = impl.Bodies.At(handle.Index);
    body.Mass = SaneMass(def.Mass);
    body.IsKinematic = def.IsKinematic;
    body.UseGravity = def.UseGravity;
    body.Drag = std::max(def.Drag, 0.0f);
    body.AngularDrag = std::max(def.AngularDrag, 0.0f);
    body.Layer = std::clamp(def.Layer, 0, LayerCount - 1);
    body.Compound = std::make_unique<btCompoundShape>(false);
    body.Motion = std::make_unique<BodyMotionState>();
    // Set before the rigid body is built, since Bullet reads the starting transform from the
    // motion state in the constructor.
    body.Motion->Target = ToBt(def.Placement);

    btRigidBody::btRigidBodyConstructionInfo info(body.Mass, body.Motion.get(), body.Compound.get());
    info.m_friction = def.Friction;
    info.m_restitution = def.Restitution;
    body.Rigid = std::make_unique<btRigidBody>(info);
    // The two user indices lead from a Bullet object back to its slot: the index, and which kind
    // of slot it is.
    body.Rigid->setUserIndex(static_cast<int>(handle.Index));
    body.Rigid->setUserIndex2(static_cast<int>(ObjectKind::Body));
    body.Rigid->setLinearFactor(Factor(def.FreezePosition));
    body.Rigid->setAngularFactor(Factor(def.FreezeRotation));
    impl.ApplyMassProperties(body);
    impl.ApplyDamping(body);
    // Comes after ApplyMassProperties, which zeroes a kinematic body's velocities; the
    // definition's velocities are ignored for such a body.
    if (!body.IsKinematic) {
        body.Rigid->setLinearVelocity(ToBt(def.Velocity));
        body.Rigid->setAngularVelocity(ToBt(def.AngularVelocity));
    }
    body.Colliders.reserve(4);
    impl.AddBodyToWorld(body);
    return handle;
}

void PhysicsWorld::DestroyBody(BodyHandle handle) {
    Impl& impl = *_impl;
    BodySlot* body = impl.Bodies.Get(handle);
    if (body == nullptr) {
        return;
    }
    // The loop ends only because DestroyJointAt also takes the joint off this body's list. Reading
    // the back each time avoids iterating over a list that is changing.
    while (!body->Joints.empty()) {
        impl.DestroyJointAt(body->Joints.back());
    }
    // Done while the collider slots still exist, because leaving the world syncs each of them.
    impl.RemoveBodyFromWorld(*body);
    for (std::uint32_t index : body->Colliders) {
        ColliderSlot& collider = impl.Colliders.At(index);
        impl.ForgetPairsOf(impl.Colliders.HandleOf(index));
        impl.RemoveColliderObject(collider);
        impl.Colliders.RemoveAt(index);
    }
    impl.Bodies.RemoveAt(handle.Index);
}

bool PhysicsWorld::IsValid(BodyHandle body) const {
    return _impl->Bodies.Get(body) != nullptr;
}

// A disabled body keeps its slot, settings, colliders and joints, and only leaves the world.
// Repeating the current state does nothing.
void PhysicsWorld::SetBodyEnabled(BodyHandle handle, bool enabled) {
    BodySlot* body = _impl->Bodies.Get(handle);
    if (body == nullptr || body->Enabled == enabled) {
        return;
    }
    body->Enabled = enabled;
    if (enabled) {
        _impl->AddBodyToWorld(*body);
        if (!body->IsKinematic) {
            body->Rigid->activate(true);
        }
    } else {
        // Pairs are forgotten while the body is still in the world, before its colliders are
        // synced out of it.
        for (std::uint32_t index : body->Colliders) {
            _impl->ForgetPairsOf(_impl->Colliders.HandleOf(index));
        }
        _impl->RemoveBodyFromWorld(*body);
    }
}

bool PhysicsWorld::IsBodyEnabled(BodyHandle handle) const {
    const BodySlot* body = _impl->Bodies.Get(handle);
    return body != nullptr && body->Enabled;
}

Pose PhysicsWorld::BodyPose(BodyHandle handle) const {
    const BodySlot* body = _impl->Bodies.Get(handle);
    return body != nullptr ? ToPose(body->Rigid->getWorldTransform()) : Pose{};
}

// Teleports the body without touching its velocity; an unknown handle is ignored.
void PhysicsWorld::SetBodyPose(BodyHandle handle, const Pose& pose) {
    BodySlot* body = _impl->Bodies.Get(handle);
    if (body == nullptr) {
        return;
    }
    const btTransform transform = ToBt(pose);
    body->Rigid->setWorldTransform(transform);
    // Bullet works out a kinematic body's velocity from the gap between this transform and the
    // current one, so a stale value would turn the teleport into a burst of speed.
    body->Rigid->setInterpolationWorldTransform(transform);
    // Without this a kinematic body would return to its earlier target on the next step.
    body->Motion->Target = transform;
    if (body->InWorld) {
        _impl->World->updateSingleAabb(body->Rigid.get());
        _impl->UpdateBodyTriggers(*body);
    }
    if (!body->IsKinematic) {
        body->Rigid->activate(true);
    }
}

void PhysicsWorld::MoveBodyTo(BodyHandle handle, const Pose& pose) {
    BodySlot* body = _impl->Bodies.Get(handle);
    if (body == nullptr) {
        return;
    }
    if (body->IsKinematic) {
        // Only the target changes here. Bullet moves the body during the step and derives a
        // velocity from the distance, so it pushes what it meets; BodyPose gives the old place
        // until then.
        body->Motion->Target = ToBt(pose);
    } else {
        SetBodyPose(handle, pose);
    }
}

// Gives the stored mass even while the body is kinematic, when Bullet itself holds zero.
float PhysicsWorld::Mass(BodyHandle handle) const {
    const BodySlot* body = _impl->Bodies.Get(handle);
    return body != nullptr ? body->Mass : 0.0f;
}

void PhysicsWorld::SetMass(BodyHandle handle, float mass) {
    BodySlot* body = _impl->Bodies.Get(handle);
    if (body == nullptr) {
        return;
    }
    body->Mass = SaneMass(mass);
    _impl->ApplyMassProperties(*body);
}

bool PhysicsWorld::IsKinematic(BodyHandle handle) const {
    const BodySlot* body = _impl->Bodies.Get(handle);
    return body != nullptr && body->IsKinematic;
}

void PhysicsWorld::SetKinematic(BodyHandle handle, bool kinematic) {
    BodySlot* body = _impl->Bodies.Get(handle);
    if (body == nullptr || body->IsKinematic == kinematic) {
        return;
    }
    // Flipped in place: the body keeps its joints and pairs (re-entering the world would drop them,
    // and ragdolls switch often). Every body is in the same broadphase group, so nothing else moves.
    body->IsKinematic = kinematic;
    // Starts the target and the interpolation from the present place, so a body turning kinematic
    // holds still instead of heading for an older target.
    body->Motion->Target = body->Rigid->getWorldTransform();
    body->Rigid->setInterpolationWorldTransform(body->Rigid->getWorldTransform());
    _impl->ApplyMassProperties(*body);
    _impl->ApplyGravityFlag(*body);
}

bool PhysicsWorld::UsesGravity(BodyHandle handle) const {
    const BodySlot* body = _impl->Bodies.Get(handle);
    return body != nullptr && body->UseGravity;
}

void PhysicsWorld::SetUseGravity(BodyHandle handle, bool useGravity) {
    BodySlot* body = _impl->Bodies.Get(handle);
    if (body == nullptr) {
        return;
    }
    body->UseGravity = useGravity;
    _impl->ApplyGravityFlag(*body);
    // A sleeping body isn't integrated, so without waking it would hang in place after gravity is
    // turned on.
    if (!body->IsKinematic) {
        body->Rigid->activate(true);
    }
}

void PhysicsWorld::SetDrag(BodyHandle handle, float drag, float angularDrag) {
    BodySlot* body = _impl->Bodies.Get(handle);
    if (body == nullptr) {
        return;
    }
    body->Drag = std::max(drag, 0.0f);
    body->AngularDrag = std::max(angularDrag, 0.0f);
    _impl->ApplyDamping(*body);
}

// Replaces the whole set of frozen axes: any axis not set in `freeze` becomes free again.
void PhysicsWorld::SetFreezeRotation(BodyHandle handle, glm::bvec3 freeze) {
    if (BodySlot* body = _impl->Bodies.Get(handle)) {
        body->Rigid->setAngularFactor(Factor(freeze));
    }
}

void PhysicsWorld::SetFreezePosition(BodyHandle handle, glm::bvec3 freeze) {
    if (BodySlot* body = _impl->Bodies.Get(handle)) {
        body->Rigid->setLinearFactor(Factor(freeze));
    }
}

// False for a kinematic body, whose activation state is DISABLE_DEACTIVATION, and for an unknown
// handle.
bool PhysicsWorld::IsSleeping(BodyHandle handle) const {
    const BodySlot* body = _impl->Bodies.Get(handle);
    return body != nullptr && body->Rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::WakeUp(BodyHandle handle) {
    if (BodySlot* body = _impl->Bodies.Get(handle); body != nullptr && !body->IsKinematic) {
        body->Rigid->activate(true);
    }
}

} // namespace Engine::Physics
