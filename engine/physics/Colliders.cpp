// Colliders: shapes, placement, enabling and moving between bodies.
#include "engine/core/Log.h"
#include "engine/physics/WorldImpl.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <algorithm>
#include <cmath>

namespace Engine::Physics {

namespace {

float MaxAbs(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}

// A Bullet capsule has round caps, so uneven scale can't be followed exactly: the radius takes the
// larger scale across the axis, the height the scale along it. Along Y, radius 0.5, height 2 and
// scale (1, 3, 2) give radius 1, height 6 and a straight part of 4.
std::unique_ptr<btCollisionShape> MakeCapsule(const ColliderSlot& c) {
    const glm::vec3 s = glm::abs(c.Scale);
    float radius = c.Radius;
    float height = c.Height;
    switch (c.Axis) {
    case CapsuleAxis::X:
        radius *= MaxAbs(s.y, s.z);
        height *= s.x;
        break;
    case CapsuleAxis::Y:
        radius *= MaxAbs(s.x, s.z);
        height *= s.y;
        break;
    case CapsuleAxis::Z:
        radius *= MaxAbs(s.x, s.y);
        height *= s.z;
        break;
    }
    // Height is tip to tip; Bullet wants the straight part between the caps.
    const float straight = std::max(height - 2.0f * radius, 0.0f);
    switch (c.Axis) {
    case CapsuleAxis::X:
        return std::make_unique<btCapsuleShapeX>(radius, straight);
    case CapsuleAxis::Z:
        return std::make_unique<btCapsuleShapeZ>(radius, straight);
    case CapsuleAxis::Y:
        break;
    }
    return std::make_unique<btCapsuleShape>(radius, straight);
}

// Returns the reason a definition is refused, or null when it is accepted. The float tests are
// negated comparisons so that NaN is refused too.
const char* CheckDef(const ColliderDef& def) {
    if (def.Layer < 0 || def.Layer >= LayerCount) {
        return "the layer must be 0 to 31";
    }
    switch (def.Shape) {
    case ColliderShape::Box:
        if (!(def.HalfExtents.x >= 0.0f && def.HalfExtents.y >= 0.0f && def.HalfExtents.z >= 0.0f)) {
            return "box half extents must not be negative";
        }
        break;
    case ColliderShape::Sphere:
    case ColliderShape::Capsule:
        if (!(def.Radius > 0.0f) || !(def.Height >= 0.0f)) {
            return "radius must be positive and height not negative";
        }
        break;
    case ColliderShape::TriangleMesh:
        // Bullet's BVH triangle mesh shape is meant for geometry that does not move.
        if (!def.Body.IsNone()) {
            return "a triangle mesh collider must be static (no body)";
        }
        if (def.Indices.empty() || def.Indices.size() % 3 != 0) {
            return "a triangle mesh needs three indices per triangle";
        }
        // BuildShape looks vertices up by these indices without testing them, so a bad one has to
        // be stopped here.
        for (std::uint32_t index : def.Indices) {
            if (index >= def.Vertices.size()) {
                return "a triangle mesh index points past its vertices";
            }
        }
        break;
    }
    return nullptr;
}

} // namespace

// Makes the Bullet shape from the slot's fields and scale. The old shape is destroyed on
// assignment, so the caller must first take it out of any compound and out of the world, and
// afterwards call RebuildBodyShape or SyncColliderObject to put the new one in place.
void PhysicsWorld::Impl::BuildShape(std::uint32_t colliderIndex) {
    ColliderSlot& c = Colliders.At(colliderIndex);
    const glm::vec3 s = glm::abs(c.Scale);
    switch (c.Shape) {
    case ColliderShape::Box:
        c.ShapeObject = std::make_unique<btBoxShape>(ToBt(c.HalfExtents * s));
        break;
    case ColliderShape::Sphere:
        // A sphere stays a sphere, sized by the largest scale: radius 0.5 at scale (1, 2, 3)
        // becomes 1.5.
        c.ShapeObject = std::make_unique<btSphereShape>(c.Radius * std::max({s.x, s.y, s.z}));
        break;
    case ColliderShape::Capsule:
        c.ShapeObject = MakeCapsule(c);
        break;
    case ColliderShape::TriangleMesh: {
        // The old shape points into the old mesh, so it has to go before the mesh is replaced.
        c.ShapeObject.reset();
        c.Mesh = std::make_unique<btTriangleMesh>();
        for (std::size_t i = 0; i + 2 < c.MeshIndices.size(); i += 3) {
            // Uses the signed scale, so a negative one mirrors the mesh; the other shapes are
            // symmetric and use the absolute value.
            c.Mesh->addTriangle(ToBt(c.MeshVertices[c.MeshIndices[i]] * c.Scale),
                                ToBt(c.MeshVertices[c.MeshIndices[i + 1]] * c.Scale),
                                ToBt(c.MeshVertices[c.MeshIndices[i + 2]] * c.Scale));
        }
        c.ShapeObject = std::make_unique<btBvhTriangleMeshShape>(c.Mesh.get(), true);
        break;
    }
    }
    // Leads from a shape, such as a compound's child, back to its collider slot.
    c.ShapeObject->setUserIndex(static_cast<int>(colliderIndex));
}

// The centre is scaled, then rotated, then added to the position. Centre (1, 0, 0), scale 2, a 90°
// turn about Y and position (5, 0, 0) give (5, 0, −2).
btTransform PhysicsWorld::Impl::ColliderLocalTransform(const ColliderSlot& c) const {
    const glm::vec3 offset = c.Placement.Rotation * (c.Center * c.Scale);
    return btTransform(ToBt(c.Placement.Rotation), ToBt(c.Placement.Position + offset));
}

// Placement is relative to the body when there is one and in world space otherwise, so a static
// collider needs no further transform.
btTransform PhysicsWorld::Impl::ColliderWorldTransform(const ColliderSlot& c) const {
    if (const BodySlot* body = Bodies.Get(c.Body)) {
        return body->Rigid->getWorldTransform() * ColliderLocalTransform(c);
    }
    return ColliderLocalTransform(c);
}

// Takes the object out of the world but keeps it for later; does nothing when it is not in the
// world.
void PhysicsWorld::Impl::RemoveColliderObject(ColliderSlot& c) {
    if (c.InWorld) {
        World->removeCollisionObject(c.Object.get());
        c.InWorld = false;
    }
}

// Brings a collider's own collision object in line with its slot. Triggers and static colliders
// have one; a solid collider on a body lives in that body's compound and has none. It works from
// current state alone, so it can be called after any change and repeated without harm.
void PhysicsWorld::Impl::SyncColliderObject(std::uint32_t colliderIndex) {
    ColliderSlot& c = Colliders.At(colliderIndex);
    const BodySlot* body = Bodies.Get(c.Body);
    const bool needsObject = c.IsTrigger || body == nullptr;
    if (!needsObject) {
        // It must leave the world before reset destroys it.
        RemoveColliderObject(c);
        c.Object.reset();
        return;
    }
    if (!c.Object) {
        c.Object = std::make_unique<btCollisionObject>();
        c.Object->setUserIndex(static_cast<int>(colliderIndex));
        c.Object->setUserIndex2(static_cast<int>(ObjectKind::Collider));
    }
    // A new shape needs fresh pairs: the cached algorithms were made for the old one.
    if (c.InWorld && c.Object->getCollisionShape() != c.ShapeObject.get()) {
        RemoveColliderObject(c);
    }
    c.Object->setCollisionShape(c.ShapeObject.get());
    // A trigger on a body moves with it, so it is kinematic, while a collider without a body is
    // static.
    int flags =
        body == nullptr ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    // The trigger still reports overlaps, but the solver does not push anything away from it.
    if (c.IsTrigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    // An object changing between static and kinematic leaves first and is added again below with
    // its new flags.
    if ((c.Object->getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT) !=
        (flags & btCollisionObject::CF_STATIC_OBJECT)) {
        RemoveColliderObject(c);
    }
    c.Object->setCollisionFlags(flags);
    // Bullet skips a pair when neither object is active, so the object is kept from going
    // inactive.
    c.Object->forceActivationState(DISABLE_DEACTIVATION);
    c.Object->setWorldTransform(ColliderWorldTransform(c));

    // A trigger on a body follows that body in and out of the world, which is why the body's
    // InWorld has to be up to date before this call.
    const bool wantInWorld = c.Enabled && (body == nullptr || (body->Enabled && body->InWorld));
    if (wantInWorld && !c.InWorld) {
        World->addCollisionObject(c.Object.get(), -1, -1);
        c.InWorld = true;
    } else if (!wantInWorld) {
        RemoveColliderObject(c);
    }
    if (c.InWorld) {
        // The transform may have changed while the object stayed in the world, and its bounds with
        // it.
        World->updateSingleAabb(c.Object.get());
    }
}

// Drops the remembered touching pairs that involve this collider, on either side.
void PhysicsWorld::Impl::ForgetPairsOf(ColliderHandle collider) {
    std::erase_if(PreviousPairs,
                  [collider](const TouchingPair& p) { return p.A == collider || p.B == collider; });
}

// Turns the collider into one without a body and takes it off the body's list. The list is changed
// before the rebuild because the compound is refilled from it. Its own object is not updated here;
// a caller that keeps the collider must sync it.
void PhysicsWorld::Impl::DetachFromBody(std::uint32_t colliderIndex) {
    ColliderSlot& c = Colliders.At(colliderIndex);
    const BodyHandle bodyHandle = c.Body;
    c.Body = {};
    BodySlot* body = Bodies.Get(bodyHandle);
    if (body == nullptr) {
        return;
    }
    std::erase(body->Colliders, colliderIndex);
    // A trigger was not part of the compound, so its leaving changes neither shape nor inertia.
    if (!c.IsTrigger) {
        RebuildBodyShape(bodyHandle.Index);
    }
}

ColliderHandle PhysicsWorld::CreateCollider(const ColliderDef& def) {
    Impl& impl = *_impl;
    // Both checks come before a slot is taken, so a refused definition changes nothing and yields
    // an empty handle.
    if (const char* problem = CheckDef(def)) {
        Log::Error("Physics: collider not created: {}", problem);
        return {};
    }
    if (!def.Body.IsNone() && impl.Bodies.Get(def.Body) == nullptr) {
        Log::Error("Physics: collider not created: its body no longer exists");
        return {};
    }
    const ColliderHandle handle = impl.Colliders.Emplace();
    ColliderSlot& c = impl.Colliders.At(handle.Index);
    c.Shape = def.Shape;
    c.HalfExtents = def.HalfExtents;
    c.Radius = def.Radius;
    c.Height = def.Height;
    c.Axis = def.Axis;
    c.Center = def.Center;
    c.Placement = def.Placement;
    c.Scale = def.Scale;
    c.Layer = def.Layer;
    c.IsTrigger = def.IsTrigger;
    c.Enabled = def.Enabled;
    c.User = def.User;
    c.Body = def.Body;
    if (def.Shape == ColliderShape::TriangleMesh) {
        // The slot keeps its own copy, because changing the scale rebuilds the mesh long after the
        // caller's arrays may be gone.
        c.MeshVertices.assign(def.Vertices.begin(), def.Vertices.end());
        c.MeshIndices.assign(def.Indices.begin(), def.Indices.end());
    }
    // Must come before RebuildBodyShape, which puts this shape into the compound.
    impl.BuildShape(handle.Index);
    if (BodySlot* body = impl.Bodies.Get(def.Body)) {
        body->Colliders.push_back(handle.Index);
        if (!c.IsTrigger) {
            impl.RebuildBodyShape(def.Body.Index);
        }
    }
    impl.SyncColliderObject(handle.Index);
    return handle;
}

// The order matters: the slot owns the shape, so the collider leaves the world and the body's
// compound before the slot is freed. A stale handle is ignored.
void PhysicsWorld::DestroyCollider(ColliderHandle handle) {
    Impl& impl = *_impl;
    ColliderSlot* c = impl.Colliders.Get(handle);
    if (c == nullptr) {
        return;
    }
    impl.ForgetPairsOf(handle);
    impl.RemoveColliderObject(*c);
    impl.DetachFromBody(handle.Index);
    impl.Colliders.RemoveAt(handle.Index);
}

bool PhysicsWorld::IsValid(ColliderHandle collider) const {
    return _impl->Colliders.Get(collider) != nullptr;
}

void PhysicsWorld::SetColliderEnabled(ColliderHandle handle, bool enabled) {
    Impl& impl = *_impl;
    ColliderSlot* c = impl.Colliders.Get(handle);
    if (c == nullptr || c->Enabled == enabled) {
        return;
    }
    c->Enabled = enabled;
    if (!enabled) {
        impl.ForgetPairsOf(handle);
    }
    // A solid collider on a body is switched by refilling the compound, which leaves disabled ones
    // out and so changes the body's inertia as well. Others have an object of their own to add or
    // remove.
    if (!c->Body.IsNone() && !c->IsTrigger) {
        impl.RebuildBodyShape(c->Body.Index);
    } else {
        impl.SyncColliderObject(handle.Index);
    }
}

bool PhysicsWorld::IsColliderEnabled(ColliderHandle handle) const {
    const ColliderSlot* c = _impl->Colliders.Get(handle);
    return c != nullptr && c->Enabled;
}

bool PhysicsWorld::IsTrigger(ColliderHandle handle) const {
    const ColliderSlot* c = _impl->Colliders.Get(handle);
    return c != nullptr && c->IsTrigger;
}

UserId PhysicsWorld::ColliderUser(ColliderHandle handle) const {
    const ColliderSlot* c = _impl->Colliders.Get(handle);
    // A stale handle gives 0 here, and −1 from ColliderLayer, which is outside the valid layers.
    return c != nullptr ? c->User : 0;
}

int PhysicsWorld::ColliderLayer(ColliderHandle handle) const {
    const ColliderSlot* c = _impl->Colliders.Get(handle);
    return c != nullptr ? c->Layer : -1;
}

void PhysicsWorld::SetColliderLayer(ColliderHandle handle, int layer) {
    ColliderSlot* c = _impl->Colliders.Get(handle);
    // A layer out of range is ignored and the old one stays.
    if (c == nullptr || layer < 0 || layer >= LayerCount) {
        return;
    }
    c->Layer = layer;
    if (BodySlot* body = _impl->Bodies.Get(c->Body)) {
        // Collected afresh, since another collider of the body may still be on the old layer and
        // its bit must stay set.
        body->SolidLayers = 0;
        for (std::uint32_t index : body->Colliders) {
            const ColliderSlot& other = _impl->Colliders.At(index);
            if (other.Enabled && !other.IsTrigger) {
                body->SolidLayers |= MaskOf(other.Layer);
            }
        }
    }
}

BodyHandle PhysicsWorld::ColliderBody(ColliderHandle handle) const {
    const ColliderSlot* c = _impl->Colliders.Get(handle);
    return c != nullptr ? c->Body : BodyHandle{};
}

// Moves the collider to another body. With an empty or stale body handle it becomes static, and
// placement is then read as a world pose.
void PhysicsWorld::AttachCollider(ColliderHandle handle, BodyHandle bodyHandle, const Pose& placement) {
    Impl& impl = *_impl;
    ColliderSlot* c = impl.Colliders.Get(handle);
    if (c == nullptr) {
        return;
    }
    BodySlot* body = impl.Bodies.Get(bodyHandle);
    // Tested before anything is changed, so a refused mesh stays as it was.
    if (body != nullptr && c->Shape == ColliderShape::TriangleMesh) {
        Log::Error("Physics: a triangle mesh collider can't join a body; it stays static");
        return;
    }
    impl.ForgetPairsOf(handle);
    // Detaching first also covers the body it is already on, which would otherwise list the
    // collider twice.
    impl.DetachFromBody(handle.Index);
    c->Placement = placement;
    if (body != nullptr) {
        c->Body = bodyHandle;
        body->Colliders.push_back(handle.Index);
        if (!c->IsTrigger) {
            impl.RebuildBodyShape(bodyHandle.Index);
        }
    }
    impl.SyncColliderObject(handle.Index);
}

void PhysicsWorld::SetColliderPlacement(ColliderHandle handle, const Pose& placement) {
    Impl& impl = *_impl;
    ColliderSlot* c = impl.Colliders.Get(handle);
    if (c == nullptr) {
        return;
    }
    c->Placement = placement;
    BodySlot* body = impl.Bodies.Get(c->Body);
    if (body != nullptr && !c->IsTrigger) {
        btCompoundShape& compound = *body->Compound;
        // Moves the child in place instead of rebuilding the compound. A disabled collider is not
        // among the children; its stored placement is used once it is enabled.
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            if (compound.getChildShape(i) == c->ShapeObject.get()) {
                compound.updateChildTransform(i, impl.ColliderLocalTransform(*c), true);
            }
        }
        if (body->InWorld) {
            impl.World->updateSingleAabb(body->Rigid.get());
        }
        // A solid collider on a body has no object of its own to sync.
        return;
    }
    impl.SyncColliderObject(handle.Index);
}

void PhysicsWorld::SetColliderScale(ColliderHandle handle, glm::vec3 scale) {
    Impl& impl = *_impl;
    ColliderSlot* c = impl.Colliders.Get(handle);
    if (c == nullptr || c->Scale == scale) {
        return;
    }
    c->Scale = scale;
    BodySlot* body = impl.Bodies.Get(c->Body);
    const bool inCompound = body != nullptr && !c->IsTrigger;
    // The old shape may still sit in a compound; take it out before it is replaced.
    if (inCompound) {
        btCompoundShape& compound = *body->Compound;
        compound.removeChildShape(c->ShapeObject.get());
    }
    // The object still points to the shape that BuildShape is about to destroy, so it leaves the
    // world first; the sync at the end gives it the new shape and adds it again.
    impl.RemoveColliderObject(*c);
    impl.BuildShape(handle.Index);
    if (inCompound) {
        impl.RebuildBodyShape(c->Body.Index);
    }
    impl.SyncColliderObject(handle.Index);
}

// The pose of the collider's frame without its Center offset, unlike ColliderWorldTransform, which
// places the shape itself.
Pose PhysicsWorld::ColliderWorldPose(ColliderHandle handle) const {
    const ColliderSlot* c = _impl->Colliders.Get(handle);
    if (c == nullptr) {
        return {};
    }
    if (const BodySlot* body = _impl->Bodies.Get(c->Body)) {
        return ToPose(body->Rigid->getWorldTransform() * ToBt(c->Placement));
    }
    return c->Placement;
}

} // namespace Engine::Physics
