/*
 * Projects a world point to the screen through the camera cached at Awake, then converts it into
 * the parent rectangle's local space for the marker. Nothing here repeats by itself, so a moving
 * target needs a call for each new position.
 */
#include "game/ui/TrackTargetUI.h"

#include "engine/core/GameObject.h"

namespace UI {

void TrackTargetUI::Awake() {
    _camera.Reset(Engine::Render::Camera::Main());
}

void TrackTargetUI::Toggle(bool state) {
    Owner().SetActive(state);
}

void TrackTargetUI::TrackPosition(const glm::vec3& worldPosition) {
    Engine::Render::Camera* camera = _camera.Get();
    Engine::UI::RectTransform* parent = _markerParent.Get();
    Engine::UI::RectTransform* marker = _targetMarker.Get();
    if (camera == nullptr || parent == nullptr || marker == nullptr) {
        return; // nothing to convert with, or nothing to move
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(worldPosition);
    glm::vec2 local;
    // If the conversion fails, the marker keeps its last position.
    if (Engine::UI::ScreenPointToLocalPointInRectangle(*parent, {screen.x, screen.y}, local)) {
        marker->SetAnchoredPosition(local);
    }
}

} // namespace UI
