#pragma once
// A bone's local placement relative to its parent: what clips animate and poses hold.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine::Animation {

struct BoneTransform {
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Normalised linear quaternion blend along the shorter arc; cheap and good enough for the small
// angles between blended poses.
inline glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float t) {
    const float sign = glm::dot(a, b) < 0.0f ? -1.0f : 1.0f;
    return glm::normalize(a * (1.0f - t) + b * (sign * t));
}

inline BoneTransform Blend(const BoneTransform& a, const BoneTransform& b, float t) {
    return {a.Position + (b.Position - a.Position) * t, Nlerp(a.Rotation, b.Rotation, t)};
}

// Rotation from Euler angles in degrees, applied about Z first, then X, then Y (yaw last), the order
// the authored data uses.
glm::quat QuatFromEulerDegrees(const glm::vec3& degrees);

} // namespace Engine::Animation
