#pragma once
// What a camera shows: where it is, where it looks, and its vertical field of view in degrees.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine::CameraRig {

struct CameraState {
    glm::vec3 Position{0.f};
    glm::quat Rotation{1.f, 0.f, 0.f, 0.f};
    float FieldOfView = 60.f;
};

// `t` in [0, 1] from `from` to `to`: positions and field of view mixed, rotations slerped.
inline CameraState BlendStates(const CameraState& from, const CameraState& to, float t) {
    CameraState s;
    s.Position = from.Position + (to.Position - from.Position) * t;
    s.Rotation = glm::normalize(glm::slerp(from.Rotation, to.Rotation, t));
    s.FieldOfView = from.FieldOfView + (to.FieldOfView - from.FieldOfView) * t;
    return s;
}

} // namespace Engine::CameraRig
