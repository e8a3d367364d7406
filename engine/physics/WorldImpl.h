#pragma once
// Internal to engine_physics: the Bullet side of PhysicsWorld. Never included by public headers.
#include "engine/core/SlotPool.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine::Physics {

// What a Bullet collision object stands for, kept in its user index 2.
enum class ObjectKind : int { None = 0, Body = 1, Collider = 2 };

// Kinematic bodies read their target from here when Bullet saves kinematic state, so a move
// becomes a velocity that pushes dynamic bodies.
struct BodyMotionState final : btMotionState {
    btTransform Target = btTransform::getIdentity();
    void getWorldTransform(btTransform& worldTrans) const override { worldTrans = Target; }
    void setWorldTransform(const btTransform& worldTrans) override { Target = worldTrans; }
};

struct ColliderSlot {
    ColliderShape Shape = ColliderShape::Box;
    glm::vec3 HalfExtents{0.5f};
    float Radius = 0.5f;
    float Height = 2.0f;
    CapsuleAxis Axis = CapsuleAxis::Y;
    glm::vec3 Center{0.0f};
    Pose Placement;
    glm::vec3 Scale{1.0f};
    int Layer = 0;
    bool IsTrigger = false;
    bool Enabled = true;
    UserId User = 0;
    BodyHandle Body;

    // Unscaled mesh data, kept so a new scale can rebuild the mesh.
    std::vector<glm::vec3> MeshVertices;
    std::vector<std::uint32_t> MeshIndices;
    std::unique_ptr<btTriangleMesh> Mesh;
    std::unique_ptr<btCollisionShape> ShapeObject;
    // Own collision object: static colliders and every trigger. Solid colliders on a body live in
    // the body's compound shape instead.
    std::unique_ptr<btCollisionObject> Object;
    bool InWorld = false;
};

struct BodySlot {
    std::unique_ptr<btCompoundShape> Compound;
    std::unique_ptr<BodyMotionState> Motion;
    std::unique_ptr<btRigidBody> Rigid;
    float Mass = 1.0f;
    bool IsKinematic = false;
    bool UseGravity = true;
    bool Enabled = true;
    float Drag = 0.0f;
    float AngularDrag = 0.05f;
    int Layer = 0;
    std::vector<std::uint32_t> Colliders;
    std::vector<std::uint32_t> Joints;
    // Union of the layers of its enabled solid colliders: a cheap reject for queries.
    LayerMask SolidLayers = 0;
    bool InWorld = false;
};

struct JointSlot {
    JointKind Kind = JointKind::Hinge;
    std::unique_ptr<btTypedConstraint> Constraint;
    BodyHandle BodyA;
    BodyHandle BodyB;
    bool CollideConnected = false;
    bool InWorld = false;
};

// A pair of touching colliders found after a step. For trigger pairs A is the trigger.
struct TouchingPair {
    ColliderHandle A;
    ColliderHandle B;
    bool IsTrigger = false;
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};
};

struct PhysicsWorld::Impl {
    explicit Impl(const PhysicsSettings& settings);
    ~Impl();

    PhysicsSettings Settings;
    CollisionLayers Layers;

    std::unique_ptr<btDefaultCollisionConfiguration> Configuration;
    std::unique_ptr<btCollisionDispatcher> Dispatcher;
    std::unique_ptr<btBroadphaseInterface> Broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> Solver;
    std::unique_ptr<btDiscreteDynamicsWorld> World;
    std::unique_ptr<btOverlapFilterCallback> Filter;

    SlotPool<BodySlot, BodyHandle> Bodies;
    SlotPool<ColliderSlot, ColliderHandle> Colliders;
    SlotPool<JointSlot, JointHandle> Joints;

    std::vector<TouchingPair> CurrentPairs;
    std::vector<TouchingPair> PreviousPairs;
    std::vector<TriggerEvent> TriggerEvents;
    std::vector<ContactEvent> ContactEvents;

    // Bodies.
    void AddBodyToWorld(BodySlot& body);
    void RemoveBodyFromWorld(BodySlot& body);
    void RebuildBodyShape(std::uint32_t bodyIndex);
    void ApplyMassProperties(BodySlot& body);
    void ApplyDamping(BodySlot& body);
    void ApplyGravityFlag(BodySlot& body);

    // Colliders.
    void BuildShape(std::uint32_t colliderIndex);
    void SyncColliderObject(std::uint32_t colliderIndex);
    void RemoveColliderObject(ColliderSlot& collider);
    void DetachFromBody(std::uint32_t colliderIndex);
    btTransform ColliderLocalTransform(const ColliderSlot& collider) const;
    btTransform ColliderWorldTransform(const ColliderSlot& collider) const;
    void UpdateBodyTriggers(const BodySlot& body);
    void ForgetPairsOf(ColliderHandle collider);

    // Joints.
    void DestroyJointAt(std::uint32_t jointIndex);

    // Which collider a Bullet object and compound child index stand for; NoSlotIndex when none.
    std::uint32_t ColliderOf(const btCollisionObject* object, int childIndex) const;
    // The body index an object belongs to (its own or its collider's); NoSlotIndex when static.
    std::uint32_t OwnerBodyOf(const btCollisionObject* object) const;
    bool PassesQuery(std::uint32_t colliderIndex, LayerMask mask, TriggerQuery triggers) const;

    // Events.
    void GatherPairs();
    void EmitEvents();
};

// Conversions between our math types and Bullet's.
inline btVector3 ToBt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform ToBt(const Pose& pose) {
    return btTransform(ToBt(pose.Rotation), ToBt(pose.Position));
}
inline Pose ToPose(const btTransform& t) {
    return {ToGlm(t.getOrigin()), ToGlm(t.getRotation())};
}

} // namespace Engine::Physics
