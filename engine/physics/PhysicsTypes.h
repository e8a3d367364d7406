#pragma once
// Value types shared by the physics API: handles, layer masks, force modes and the plain records
// that queries and the step hand back. No Bullet type appears here.
#include "engine/core/Handle.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

namespace Engine::Physics {

// Value handles to what the physics world owns (see engine/core/Handle.h): none by default,
// invalid once their object is destroyed.
using BodyHandle = Engine::Handle<struct BodyTag>;
using ColliderHandle = Engine::Handle<struct ColliderTag>;
using JointHandle = Engine::Handle<struct JointTag>;

// A raw slot index that names no body or collider (what Bullet objects without one carry).
inline constexpr std::uint32_t NoSlotIndex = std::numeric_limits<std::uint32_t>::max();

// Opaque value the owner of a collider stores with it (the component layer keeps a scene-object
// handle there). Physics never reads it; every hit, overlap and event record carries it back.
using UserId = std::uint64_t;

// Bit n set means layer n takes part.
using LayerMask = std::uint32_t;
inline constexpr int LayerCount = 32;
inline constexpr LayerMask AllLayers = 0xFFFFFFFFu;
constexpr LayerMask MaskOf(int layer) {
    return LayerMask{1} << layer;
}

// How queries treat trigger colliders.
enum class TriggerQuery { Ignore, Collide };

// How a force or torque is applied:
// Force        — continuous, in newtons, spread over the coming step, divided by mass.
// Acceleration — continuous, ignores mass.
// Impulse      — instant, in newton-seconds, divided by mass.
// VelocityChange — instant, ignores mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

enum class ColliderShape { Box, Sphere, Capsule, TriangleMesh };

struct Pose {
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct RaycastHit {
    ColliderHandle Collider;
    UserId User = 0;
    BodyHandle Body; // null for a static collider
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};
    float Distance = 0.0f;
};

struct OverlapHit {
    ColliderHandle Collider;
    UserId User = 0;
    BodyHandle Body;
};

enum class TriggerPhase { Enter, Exit };

// A collider entering (or leaving) a trigger during the last step.
struct TriggerEvent {
    TriggerPhase Phase = TriggerPhase::Enter;
    ColliderHandle Trigger;
    ColliderHandle Other;
    UserId TriggerUser = 0;
    UserId OtherUser = 0;
};

// Two solid colliders that began touching during the last step. Normal points from B towards A.
struct ContactEvent {
    ColliderHandle A;
    ColliderHandle B;
    UserId UserA = 0;
    UserId UserB = 0;
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};
};

} // namespace Engine::Physics
