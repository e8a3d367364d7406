#pragma once
// The physics world: owns every rigid body, collider and joint and steps them on Bullet.
// Callers hold value handles; a handle of a destroyed object reads as invalid and every call on it
// is ignored (getters return defaults), so a late call from a dying owner is harmless.
//
// A collider without a body is static. Colliders attached to a body form its compound shape;
// trigger colliders never push anything and report entries after each step.
#include "engine/physics/CollisionLayers.h"
#include "engine/physics/Definitions.h"
#include "engine/physics/PhysicsTypes.h"

#include <memory>
#include <span>

namespace Engine::Physics {

class PhysicsWorld {
public:
    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const PhysicsSettings& Settings() const;
    void SetGravity(glm::vec3 gravity);
    void SetFixedStep(float seconds);
    CollisionLayers& Layers();
    const CollisionLayers& Layers() const;

    // Advances the world by one fixed step, then gathers trigger and contact events.
    void Step();

    // Events of the last Step(), in a stable order. The spans stay valid until the next Step() or
    // the world's destruction; destroying objects meanwhile does not change them (their handles
    // just read as invalid).
    std::span<const TriggerEvent> TriggerEvents() const;
    std::span<const ContactEvent> ContactEvents() const;

    // Bodies.
    BodyHandle CreateBody(const BodyDef& def);
    // Destroys the body, its attached colliders and its joints.
    void DestroyBody(BodyHandle body);
    bool IsValid(BodyHandle body) const;
    // A disabled body leaves the simulation and the queries, keeping its settings.
    void SetBodyEnabled(BodyHandle body, bool enabled);
    bool IsBodyEnabled(BodyHandle body) const;

    Pose BodyPose(BodyHandle body) const;
    // Teleports: no sweep, no velocity from the jump.
    void SetBodyPose(BodyHandle body, const Pose& pose);
    // Kinematic bodies: reach this pose by the end of the next step, pushing dynamic bodies on the way.
    void MoveBodyTo(BodyHandle body, const Pose& pose);

    float Mass(BodyHandle body) const;
    void SetMass(BodyHandle body, float mass);
    bool IsKinematic(BodyHandle body) const;
    void SetKinematic(BodyHandle body, bool kinematic);
    bool UsesGravity(BodyHandle body) const;
    void SetUseGravity(BodyHandle body, bool useGravity);
    void SetDrag(BodyHandle body, float drag, float angularDrag);
    void SetFreezeRotation(BodyHandle body, glm::bvec3 freeze);
    void SetFreezePosition(BodyHandle body, glm::bvec3 freeze);

    glm::vec3 Velocity(BodyHandle body) const;
    void SetVelocity(BodyHandle body, glm::vec3 velocity);
    glm::vec3 AngularVelocity(BodyHandle body) const;
    void SetAngularVelocity(BodyHandle body, glm::vec3 angularVelocity);

    void AddForce(BodyHandle body, glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(BodyHandle body, glm::vec3 force, glm::vec3 worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(BodyHandle body, glm::vec3 torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping(BodyHandle body) const;
    void WakeUp(BodyHandle body);

    // Colliders.
    ColliderHandle CreateCollider(const ColliderDef& def);
    void DestroyCollider(ColliderHandle collider);
    bool IsValid(ColliderHandle collider) const;
    void SetColliderEnabled(ColliderHandle collider, bool enabled);
    bool IsColliderEnabled(ColliderHandle collider) const;
    bool IsTrigger(ColliderHandle collider) const;
    UserId ColliderUser(ColliderHandle collider) const;
    int ColliderLayer(ColliderHandle collider) const;
    void SetColliderLayer(ColliderHandle collider, int layer);
    // Null for a static collider.
    BodyHandle ColliderBody(ColliderHandle collider) const;
    // Moves a collider to another body (re-parenting) or, with a null body, makes it static.
    // The placement is relative to the new body, or the world placement when static.
    void AttachCollider(ColliderHandle collider, BodyHandle body, const Pose& placement);
    // World placement for a static collider; placement relative to the body for an attached one.
    void SetColliderPlacement(ColliderHandle collider, const Pose& placement);
    void SetColliderScale(ColliderHandle collider, glm::vec3 scale);
    // Where the collider's frame is in the world now.
    Pose ColliderWorldPose(ColliderHandle collider) const;

    // Joints.
    JointHandle CreateJoint(const JointDef& def);
    void DestroyJoint(JointHandle joint);
    bool IsValid(JointHandle joint) const;
    void SetHingeLimits(JointHandle joint, float minAngleDegrees, float maxAngleDegrees);
    void SetConeTwistLimits(JointHandle joint, float swing1Degrees, float swing2Degrees, float twistDegrees);
    // Current hinge angle in degrees (0 for other joints).
    float HingeAngle(JointHandle joint) const;

    // Queries. None allocates; triggers are ignored unless asked for; only colliders on a layer of
    // `mask` are seen. Directions need not be normalised (a zero direction finds nothing).
    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                 LayerMask mask = AllLayers, TriggerQuery triggers = TriggerQuery::Ignore) const;
    // Every collider along the ray, one hit per collider, nearest first. When there are more than
    // fit, the nearest ones are kept. Returns the number written.
    int RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::span<RaycastHit> hits,
                   LayerMask mask = AllLayers, TriggerQuery triggers = TriggerQuery::Ignore) const;
    // Closest collider swept by a sphere; colliders the sphere already overlaps at the start are missed.
    bool SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                    LayerMask mask = AllLayers, TriggerQuery triggers = TriggerQuery::Ignore) const;
    // Colliders overlapping the box, at most hits.size() of them (which ones is unspecified when
    // there are more). Returns the number written.
    int OverlapBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat rotation, std::span<OverlapHit> hits,
                   LayerMask mask = AllLayers, TriggerQuery triggers = TriggerQuery::Ignore) const;

    int BodyCount() const;
    int ColliderCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

} // namespace Engine::Physics
