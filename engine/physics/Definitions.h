#pragma once
// Definition structs for creating physics objects. Each field starts at its documented default;
// change the fields you need and pass the struct to PhysicsWorld's Create call.
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>
#include <span>

namespace Engine::Physics {

struct PhysicsSettings {
    glm::vec3 Gravity{0.0f, -9.81f, 0.0f};
    // Length of one Step(), seconds.
    float FixedStep = 0.02f;
    // Solver iterations per step; more makes stacks steadier.
    int SolverIterations = 10;
};

enum class CapsuleAxis { X, Y, Z };

struct ColliderDef {
    ColliderShape Shape = ColliderShape::Box;
    // Box: half extents. Sphere: Radius. Capsule: Radius, Height (tip to tip, as authored), Axis.
    glm::vec3 HalfExtents{0.5f};
    float Radius = 0.5f;
    float Height = 2.0f;
    CapsuleAxis Axis = CapsuleAxis::Y;
    // Triangle mesh (static colliders only): vertices and three indices per triangle. Copied at creation.
    std::span<const glm::vec3> Vertices;
    std::span<const std::uint32_t> Indices;

    // Offset of the shape's centre in the collider's own frame (before scale).
    glm::vec3 Center{0.0f};
    // Static collider: world placement. Collider attached to a body: placement relative to the body.
    Pose Placement;
    glm::vec3 Scale{1.0f};

    int Layer = 0;
    bool IsTrigger = false;
    bool Enabled = true;
    UserId User = 0;
    // A null body makes a static collider.
    BodyHandle Body;
};

struct BodyDef {
    Pose Placement;
    float Mass = 1.0f;
    bool IsKinematic = false;
    bool UseGravity = true;
    glm::vec3 Velocity{0.0f};
    glm::vec3 AngularVelocity{0.0f};
    // Linear and angular drag: the fraction of velocity lost per second is roughly Drag (as authored
    // in the usual engines: v ← v / (1 + Drag·h) each step).
    float Drag = 0.0f;
    float AngularDrag = 0.05f;
    // Per world axis: true locks rotation (or movement) about that axis.
    glm::bvec3 FreezeRotation{false};
    glm::bvec3 FreezePosition{false};
    // Layer used for pair filtering against the collision matrix (queries use each collider's layer).
    int Layer = 0;
    float Friction = 0.5f;
    float Restitution = 0.0f;
};

enum class JointKind { Hinge, ConeTwist };

struct JointDef {
    JointKind Kind = JointKind::Hinge;
    BodyHandle BodyA;
    // Null joins BodyA to the world.
    BodyHandle BodyB;
    // Anchor and axis in BodyA's local frame. The matching frame on B is taken from the bodies'
    // placement at creation, so the joint starts at rest.
    glm::vec3 Anchor{0.0f};
    glm::vec3 Axis{1.0f, 0.0f, 0.0f};
    // Hinge: angle range about Axis, degrees. Min > Max means no limit.
    float MinAngleDegrees = 1.0f;
    float MaxAngleDegrees = -1.0f;
    // Cone twist: swing spans about the two axes normal to Axis and the twist span about Axis, degrees.
    float SwingSpan1Degrees = 45.0f;
    float SwingSpan2Degrees = 45.0f;
    float TwistSpanDegrees = 30.0f;
    bool CollideConnected = false;
};

} // namespace Engine::Physics
