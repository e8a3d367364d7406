#pragma once
// Cameras are plain records; the conversions below are free functions over them.
//
// Conventions: world space is right-handed with +Y up. A camera looks along its local -Z with
// local +Y up and +X to the right (what glm::quatLookAt builds). Screen points are in pixels of
// the drawable, origin at the bottom-left corner, +Y up. Viewport points run from (0, 0) at the
// bottom-left to (1, 1) at the top-right. The z of a viewport or screen point is the distance in
// world units in front of the camera, measured along its forward axis (negative behind it).
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

namespace Engine::Render {

struct CameraView {
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float FieldOfView = 60.0f; // vertical, degrees
    float NearClip = 0.3f;
    float FarClip = 1000.0f;
    glm::vec2 ViewportSize{540.0f, 960.0f};  // pixels
    std::uint32_t CullingMask = 0xFFFFFFFFu; // bit n draws layer n
};

struct Ray {
    glm::vec3 Origin{0.0f};
    glm::vec3 Direction{0.0f, 0.0f, -1.0f}; // unit length
    glm::vec3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

glm::vec3 Forward(const CameraView& camera);
glm::vec3 Up(const CameraView& camera);
glm::vec3 Right(const CameraView& camera);
float Aspect(const CameraView& camera);

glm::mat4 ViewMatrix(const CameraView& camera);
glm::mat4 ProjectionMatrix(const CameraView& camera);
glm::mat4 ViewProjectionMatrix(const CameraView& camera);

// The ray from the near plane through a screen point.
Ray ScreenPointToRay(const CameraView& camera, glm::vec2 screen);
glm::vec3 WorldToViewportPoint(const CameraView& camera, glm::vec3 world);
glm::vec3 WorldToScreenPoint(const CameraView& camera, glm::vec3 world);
glm::vec3 ViewportToWorldPoint(const CameraView& camera, glm::vec3 viewport);
glm::vec3 ScreenToWorldPoint(const CameraView& camera, glm::vec3 screen);
glm::vec3 ViewportToScreenPoint(const CameraView& camera, glm::vec3 viewport);
glm::vec3 ScreenToViewportPoint(const CameraView& camera, glm::vec3 screen);

// The main camera, set by whoever owns the view each frame (the camera component later).
void SetMainCamera(const CameraView& camera);
void ClearMainCamera();
std::optional<CameraView> MainCamera();

} // namespace Engine::Render
