/*
 * Turns the component's settings and its object's transform into a CameraView, and answers each
 * conversion by building that record anew and handing it to the free function of the same name.
 * The record isn't cached, so a moved object or resized screen shows in the next call. Enabling
 * registers the camera with the render scene and disabling removes it.
 */
#include "engine/render/Camera.h"

#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderScene.h"

#include <algorithm>

namespace Engine::Render {

Camera* Camera::Main() {
    return Render::RenderScene::Get().MainCamera();
}

Render::CameraView Camera::Record() const {
    Render::CameraView record;
    const Transform& transform = GetTransform();
    record.Position = transform.Position();
    record.Rotation = transform.Rotation();
    record.FieldOfView = _fieldOfView;
    record.NearClip = _nearClipPlane;
    // Equal planes would make the projection divide by zero; near 0.3 with far 0.1 gives 0.301.
    record.FarClip = std::max(_farClipPlane, _nearClipPlane + 0.001f);
    record.ViewportSize = glm::vec2(static_cast<float>(std::max(Platform::Screen::Width(), 1)),
                                    static_cast<float>(std::max(Platform::Screen::Height(), 1)));
    // The cast keeps the bit pattern, so -1 becomes 0xFFFFFFFF.
    record.CullingMask = static_cast<std::uint32_t>(_cullingMask);
    return record;
}

Render::Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    return Render::ScreenPointToRay(Record(), screen);
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    return Render::WorldToViewportPoint(Record(), world);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    return Render::WorldToScreenPoint(Record(), world);
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewport) const {
    return Render::ViewportToWorldPoint(Record(), viewport);
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    return Render::ScreenToWorldPoint(Record(), screen);
}

void Camera::OnEnable() {
    Render::RenderScene::Get().Add(*this);
}

void Camera::OnDisable() {
    Render::RenderScene::Get().Remove(*this);
}

} // namespace Engine::Render
