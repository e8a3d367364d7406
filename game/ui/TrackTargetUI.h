#pragma once
// A marker on the interface that sits over a point of the 3D world, seen through the main camera.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

#include <glm/vec3.hpp>

namespace UI {

class TrackTargetUI : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_markerParent", &TrackTargetUI::_markerParent)
            .Field("_targetMarker", &TrackTargetUI::_targetMarker);
    }

    // Activates or deactivates its own object.
    void Toggle(bool state);
    // Places the marker over `worldPosition`.
    void TrackPosition(const glm::vec3& worldPosition);

private:
    void Awake() override;

    Engine::Weak<Engine::UI::RectTransform> _markerParent;
    Engine::Weak<Engine::UI::RectTransform> _targetMarker;
    Engine::Weak<Engine::Render::Camera> _camera; // the main camera at creation
};

} // namespace UI
