#pragma once
// What images and texts share: a colour, whether the element takes touches (raycast target), and a
// tint that buttons set for their pressed and disabled looks (kept apart from the colour so colour
// tweens and button looks don't overwrite each other).
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/ui/UiMesh.h"

namespace Engine::UI {

class RectTransform;

class Graphic : public Component {
public:
    glm::vec4 Color() const { return _color; }
    void SetColor(glm::vec4 color) { _color = color; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }
    glm::vec4 Tint() const { return _tint; }
    void SetTint(glm::vec4 tint) { _tint = tint; }

    // The rect transform on the same object; null when there is none.
    RectTransform* Rect() const;

    // Appends this element's triangles for `layout`; `alpha` is the groups' opacity above it.
    virtual void BuildGeometry(const RectLayout& layout, float alpha, UiMesh& out) const = 0;

protected:
    template <class B>
    static void DescribeGraphic(B& b) {
        b.Field("_color", &Graphic::_color).Field("_raycastTarget", &Graphic::_raycastTarget);
    }
    glm::vec4 DrawColor(float alpha) const {
        glm::vec4 c = _color * _tint;
        c.a *= alpha;
        return c;
    }

private:
    glm::vec4 _color{1.0f};
    glm::vec4 _tint{1.0f};
    bool _raycastTarget = true;
    mutable Weak<RectTransform> _rect;
};

} // namespace Engine::UI
