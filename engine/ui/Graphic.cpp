/*
 * Finds the RectTransform beside a graphic and keeps it weakly, so later calls can skip the
 * component search.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

RectTransform* Graphic::Rect() const {
    if (RectTransform* r = _rect.Get()) {
        return r;
    }
    RectTransform* found = Owner().GetComponent<RectTransform>();
    _rect.Reset(found);
    return found;
}

} // namespace Engine::UI
