#pragma once
// A camera on a scene object: it looks along its object's forward (-Z) with the object's up, and
// reads the transform whenever it is used, so a camera moved this frame converts correctly. Its
// viewport is the screen (Platform::Screen, drawable pixels, origin bottom-left).
//
// The main camera is the first enabled camera flagged main (`_isMain`, on by default); the render
// stage draws through it.
#include "engine/core/Component.h"
#include "engine/render/CameraView.h"

namespace Engine::Render {

class Camera : public Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_fieldOfView", &Camera::_fieldOfView)
            .Field("_nearClipPlane", &Camera::_nearClipPlane)
            .Field("_farClipPlane", &Camera::_farClipPlane)
            .Field("_isMain", &Camera::_isMain)
            .Field("_cullingMask", &Camera::_cullingMask);
    }

    // The main camera this moment; valid until cameras are next enabled, disabled or destroyed.
    static Camera* Main();

    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float distance) { _nearClipPlane = distance; }
    float FarClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float distance) { _farClipPlane = distance; }
    bool IsMain() const { return _isMain; }
    void SetMain(bool main) { _isMain = main; }
    // Bit n draws layer n; -1 draws everything.
    int CullingMask() const { return _cullingMask; }
    void SetCullingMask(int mask) { _cullingMask = mask; }

    // The renderer's camera record as of now: placement from the transform, size from the screen.
    Render::CameraView Record() const;

    // Conversions (conventions in engine/render/CameraView.h): z of a viewport or screen point is the
    // distance in front of the camera.
    Render::Ray ScreenPointToRay(glm::vec2 screen) const;
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;

private:
    void OnEnable() override;
    void OnDisable() override;

    float _fieldOfView = 60.0f; // vertical, degrees
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    bool _isMain = true;
    int _cullingMask = -1;
};

} // namespace Engine::Render
