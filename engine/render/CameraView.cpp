/*
 * Converts points between world, viewport and screen space for a camera record, and keeps one
 * shared optional main camera. Going from world to viewport uses the view and projection matrices;
 * going back rebuilds the point from field of view and aspect, with no matrix inverse. Screen
 * conversions pass through viewport space and differ from it only by the viewport size.
 */
#include "engine/render/CameraView.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine::Render {
namespace {
// Built on first use and empty until SetMainCamera fills it.
std::optional<CameraView>& Main() {
    static std::optional<CameraView> main;
    return main;
}
} // namespace

glm::vec3 Forward(const CameraView& camera) {
    return camera.Rotation * glm::vec3(0.0f, 0.0f, -1.0f);
}
glm::vec3 Up(const CameraView& camera) {
    return camera.Rotation * glm::vec3(0.0f, 1.0f, 0.0f);
}
glm::vec3 Right(const CameraView& camera) {
    return camera.Rotation * glm::vec3(1.0f, 0.0f, 0.0f);
}

float Aspect(const CameraView& camera) {
    return camera.ViewportSize.y > 0.0f ? camera.ViewportSize.x / camera.ViewportSize.y : 1.0f;
}

glm::mat4 ViewMatrix(const CameraView& camera) {
    // The conjugate undoes a rotation only if the quaternion has unit length. Translate multiplies
    // on the right, so the position is subtracted before the rotation applies.
    const glm::mat4 rotation = glm::mat4_cast(glm::conjugate(camera.Rotation));
    return glm::translate(rotation, -camera.Position);
}

glm::mat4 ProjectionMatrix(const CameraView& camera) {
    return glm::perspective(glm::radians(camera.FieldOfView), Aspect(camera), camera.NearClip,
                            camera.FarClip);
}

glm::mat4 ViewProjectionMatrix(const CameraView& camera) {
    return ProjectionMatrix(camera) * ViewMatrix(camera);
}

glm::vec3 WorldToViewportPoint(const CameraView& camera, glm::vec3 world) {
    const glm::vec4 view = ViewMatrix(camera) * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(camera) * view;
    const float depth = -view.z;
    // For this projection w equals the distance in front, so it is zero in the camera's own plane,
    // where no projected point exists; the viewport centre stands in.
    if (clip.w == 0.0f) {
        return glm::vec3(0.5f, 0.5f, depth);
    }
    // Behind the camera w is negative and x and y come out mirrored, so callers must check the
    // sign of z.
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return glm::vec3(ndc * 0.5f + 0.5f, depth);
}

glm::vec3 ViewportToWorldPoint(const CameraView& camera, glm::vec3 viewport) {
    // Point on the view ray through the viewport point at `z` along the forward axis.
    const float tanHalf = glm::tan(glm::radians(camera.FieldOfView) * 0.5f);
    const glm::vec2 ndc = glm::vec2(viewport) * 2.0f - 1.0f;
    // At 60 degrees tanHalf is about 0.577, so viewport y = 1 at depth 10 lies 5.77 units above
    // the axis.
    const glm::vec3 local(ndc.x * tanHalf * Aspect(camera) * viewport.z, ndc.y * tanHalf * viewport.z,
                          -viewport.z);
    return camera.Position + camera.Rotation * local;
}

glm::vec3 ViewportToScreenPoint(const CameraView& camera, glm::vec3 viewport) {
    return glm::vec3(glm::vec2(viewport) * camera.ViewportSize, viewport.z);
}

glm::vec3 ScreenToViewportPoint(const CameraView& camera, glm::vec3 screen) {
    // The floor of one pixel avoids dividing by a zero size.
    const glm::vec2 size = glm::max(camera.ViewportSize, glm::vec2(1.0f));
    return glm::vec3(glm::vec2(screen) / size, screen.z);
}

glm::vec3 WorldToScreenPoint(const CameraView& camera, glm::vec3 world) {
    return ViewportToScreenPoint(camera, WorldToViewportPoint(camera, world));
}

glm::vec3 ScreenToWorldPoint(const CameraView& camera, glm::vec3 screen) {
    return ViewportToWorldPoint(camera, ScreenToViewportPoint(camera, screen));
}

Ray ScreenPointToRay(const CameraView& camera, glm::vec2 screen) {
    const glm::vec3 viewport = ScreenToViewportPoint(camera, glm::vec3(screen, camera.NearClip));
    const glm::vec3 nearPoint = ViewportToWorldPoint(camera, viewport);
    // Same viewport point one unit deeper; the fixed gap keeps the difference nonzero for
    // normalize.
    const glm::vec3 farPoint =
        ViewportToWorldPoint(camera, glm::vec3(glm::vec2(viewport), camera.NearClip + 1.0f));
    return Ray{nearPoint, glm::normalize(farPoint - nearPoint)};
}

void SetMainCamera(const CameraView& camera) {
    Main() = camera;
}
void ClearMainCamera() {
    Main().reset();
}
std::optional<CameraView> MainCamera() {
    return Main();
}

} // namespace Engine::Render
