#pragma once
// The rectangle of an interface element, placed in its parent's rectangle (the canvas at the root).
//
// Anchors are fractions of the parent rectangle; the pivot is a fraction of the element's own
// rectangle. With both anchors at one point, sizeDelta is the size and anchoredPosition the offset of
// the pivot from the anchor; with stretched anchors sizeDelta is what is added to the anchored span.
// Offsets are the same thing seen as the distances of the corners from their anchors.
//
// The scene object's transform still holds the hierarchy, and its local rotation (about Z) and
// local scale (x, y) turn and scale the element about its pivot; its local position is not used.
// Sibling order is drawing order: later siblings draw on top and are hit first.
#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace Engine::UI {

class RectTransform : public Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_anchorMin", &RectTransform::_anchorMin)
            .Field("_anchorMax", &RectTransform::_anchorMax)
            .Field("_pivot", &RectTransform::_pivot)
            .Field("_anchoredPosition", &RectTransform::_anchoredPosition)
            .Field("_sizeDelta", &RectTransform::_sizeDelta)
            .Field("_fitSafeArea", &RectTransform::_fitSafeArea);
    }

    glm::vec2 AnchorMin() const { return _anchorMin; }
    glm::vec2 AnchorMax() const { return _anchorMax; }
    glm::vec2 Pivot() const { return _pivot; }
    glm::vec2 AnchoredPosition() const { return _anchoredPosition; }
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(glm::vec2 v) { _anchorMin = v; }
    void SetAnchorMax(glm::vec2 v) { _anchorMax = v; }
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    void SetPivot(glm::vec2 v) { _pivot = v; }
    void SetAnchoredPosition(glm::vec2 v) { _anchoredPosition = v; }
    void SetSizeDelta(glm::vec2 v) { _sizeDelta = v; }

    // Lower-left corner relative to the lower-left anchor, upper-right relative to the upper-right.
    glm::vec2 OffsetMin() const { return _anchoredPosition - _sizeDelta * _pivot; }
    glm::vec2 OffsetMax() const { return _anchoredPosition + _sizeDelta * (glm::vec2(1.0f) - _pivot); }
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);

    // Restricts the parent rectangle this element is anchored in to the screen's safe area.
    bool FitsSafeArea() const { return _fitSafeArea; }
    void SetFitSafeArea(bool fit) { _fitSafeArea = fit; }

    // The element's layout as of now, computed up the hierarchy to the canvas (or the whole screen,
    // at scale 1, when no canvas is above it).
    RectLayout Layout() const;
    // The rectangle in the element's own space, relative to its pivot (canvas units).
    UiRect Rect() const { return Layout().Rect; }
    // The rectangle's lower-left corner and size in screen pixels (exact without rotation).
    UiRect ScreenRect() const;

    // This element's layout inside a parent's layout.
    RectLayout ComputeLayout(const RectLayout& parent) const;

    // The parent's rect transform, or null at the top of an interface tree.
    RectTransform* ParentRect() const;

private:
    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _anchoredPosition{0.0f};
    glm::vec2 _sizeDelta{100.0f};
    bool _fitSafeArea = false;
};

// The point `screen` in the rectangle's own space (relative to its pivot), for a screen-overlay
// canvas (no camera). False when the element is scaled to nothing and no point maps back.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screen, glm::vec2& local);
// Whether the screen point lies inside the element's rectangle.
bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screen);

} // namespace Engine::UI
