#include "game/ui/UiPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace UI::UiPoint {

glm::vec2 ScreenPoint(const Engine::GameObject& object) {
    if (const auto* rect = object.GetComponent<Engine::UI::RectTransform>()) {
        return rect->Layout().ScreenPoint(glm::vec2(0.0f));
    }
    const glm::vec3 p = object.GetTransform().Position();
    return {p.x, p.y};
}

void PlaceAt(Engine::GameObject& object, glm::vec2 screen) {
    auto* rect = object.GetComponent<Engine::UI::RectTransform>();
    if (rect == nullptr) {
        object.GetTransform().SetPosition({screen.x, screen.y, object.GetTransform().Position().z});
        return;
    }
    glm::vec2 local{0.0f};
    const Engine::UI::RectTransform* parent = rect->ParentRect();
    if (parent == nullptr) {
        // At the top of an interface tree: shift by the point's offset in the element's own space.
        if (Engine::UI::ScreenPointToLocalPointInRectangle(*rect, screen, local)) {
            rect->SetAnchoredPosition(rect->AnchoredPosition() + local);
        }
        return;
    }
    if (!Engine::UI::ScreenPointToLocalPointInRectangle(*parent, screen, local)) {
        return;
    }
    // The anchor point in the parent's own space, relative to its pivot.
    const Engine::UI::UiRect area = parent->Rect();
    const glm::vec2 anchor = area.Min() + rect->AnchorMin() * area.Size();
    rect->SetAnchoredPosition(local - anchor);
}

} // namespace UI::UiPoint
