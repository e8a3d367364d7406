/*
 * Works out where an element lies: anchors, pivot and size give a rectangle around the pivot, and
 * a matrix carries it to screen pixels. Layout climbs to the canvas, or to the screen when there
 * is none, and applies ComputeLayout at each level on the way back down. No result is stored in
 * the element, so a query repeats the climb and sees the current fields. The hit test runs the
 * matrix backwards to bring a screen point into the element's own space.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

namespace Engine::UI {

namespace {

glm::mat3 Translation(glm::vec2 t) {
    glm::mat3 m(1.0f);
    // glm stores columns, so m[2] is the translation column.
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

// Rotation about Z and the x, y scale of the object's own transform, about its pivot.
glm::mat3 TurnAndScale(const Transform& transform) {
    const glm::quat q = transform.LocalRotation();
    // Angle about Z of the rotation's effect on the x axis; other axes do not apply to a flat element.
    const glm::vec3 x = q * glm::vec3(1.0f, 0.0f, 0.0f);
    const float angle = std::atan2(x.y, x.x);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const glm::vec3 scale = transform.LocalScale();
    glm::mat3 m(1.0f);
    // Each column is a turned axis times its scale, so scaling happens along the element's own
    // axes before the turn.
    m[0] = glm::vec3(c * scale.x, s * scale.x, 0.0f);
    m[1] = glm::vec3(-s * scale.y, c * scale.y, 0.0f);
    return m;
}

UiRect Intersect(const UiRect& a, const UiRect& b) {
    const glm::vec2 lo = glm::max(a.Min(), b.Min());
    // Keeping hi at or above lo gives rectangles that don't meet a size of zero, not a negative
    // one.
    const glm::vec2 hi = glm::max(lo, glm::min(a.Max(), b.Max()));
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

} // namespace

// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, size delta
// 100 and position 0, OffsetMin is -50; setting -30 gives an offset of 20, size delta 80 and
// position 10, and OffsetMax is still 50.
void RectTransform::SetOffsetMin(glm::vec2 v) {
    const glm::vec2 offset = v - OffsetMin();
    _sizeDelta -= offset;
    _anchoredPosition += offset * (glm::vec2(1.0f) - _pivot);
}

// Here the position moves by the pivot's share of the growth, which keeps OffsetMin unchanged.
void RectTransform::SetOffsetMax(glm::vec2 v) {
    const glm::vec2 offset = v - OffsetMax();
    _sizeDelta += offset;
    _anchoredPosition += offset * _pivot;
}

RectLayout RectTransform::ComputeLayout(const RectLayout& parent) const {
    UiRect area = parent.Rect;
    if (_fitSafeArea) {
        // The safe area in the parent's space; exact for parents that are not turned.
        const Platform::ScreenRect safe = Platform::Screen::SafeArea();
        const glm::mat3 toParent = glm::inverse(parent.ToScreen);
        const glm::vec3 lo = toParent * glm::vec3(safe.X, safe.Y, 1.0f);
        const glm::vec3 hi = toParent * glm::vec3(safe.X + safe.Width, safe.Y + safe.Height, 1.0f);
        // A negative scale above can swap the corners, so they are sorted again before the
        // intersection.
        const glm::vec2 mn = glm::min(glm::vec2(lo), glm::vec2(hi));
        const glm::vec2 mx = glm::max(glm::vec2(lo), glm::vec2(hi));
        area = Intersect(area, {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y});
    }
    const glm::vec2 anchorLo = area.Min() + area.Size() * _anchorMin;
    const glm::vec2 anchorHi = area.Min() + area.Size() * _anchorMax;
    // With a parent 400 wide, anchors at 0.25 and 0.75 and a size delta of 20, the span is 200 and
    // the size 220.
    const glm::vec2 size = (anchorHi - anchorLo) + _sizeDelta;
    const glm::vec2 pivotAt = anchorLo + (anchorHi - anchorLo) * _pivot + _anchoredPosition;

    RectLayout out;
    out.Rect = {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
    // Applied from right to left: turn and scale about the pivot, which is the origin of out.Rect,
    // then move to the pivot's place in the parent, then the parent's mapping. In another order
    // the turn would swing the offset too.
    out.ToScreen = parent.ToScreen * Translation(pivotAt) * TurnAndScale(GetTransform());
    return out;
}

RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = GetTransform().Parent();
    return parent != nullptr ? parent->Owner().GetComponent<RectTransform>() : nullptr;
}

RectLayout RectTransform::Layout() const {
    // The canvas's own rectangle is the screen; nothing above it counts.
    if (const Canvas* canvas = Owner().GetComponent<Canvas>()) {
        return canvas->RootLayout();
    }
    RectLayout parent;
    if (const RectTransform* up = ParentRect()) {
        parent = up->Layout();
    } else {
        parent.Rect = {0.0f, 0.0f, static_cast<float>(Platform::Screen::Width()),
                       static_cast<float>(Platform::Screen::Height())};
    }
    return ComputeLayout(parent);
}

UiRect RectTransform::ScreenRect() const {
    const RectLayout layout = Layout();
    const glm::vec2 a = layout.ScreenPoint(layout.Rect.Min());
    const glm::vec2 b = layout.ScreenPoint(layout.Rect.Max());
    // Sorting the corners keeps the size from going negative when a scale mirrors the element.
    const glm::vec2 lo = glm::min(a, b);
    const glm::vec2 hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screen, glm::vec2& local) {
    const RectLayout layout = rect.Layout();
    // A zero scale on either axis leaves the matrix without an inverse; `local` is then left
    // unwritten.
    if (std::abs(glm::determinant(layout.ToScreen)) < 1e-12f) {
        return false;
    }
    const glm::vec3 p = glm::inverse(layout.ToScreen) * glm::vec3(screen, 1.0f);
    local = {p.x, p.y};
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screen) {
    glm::vec2 local;
    // The && matters: `local` has a value only when the conversion succeeded.
    return ScreenPointToLocalPointInRectangle(rect, screen, local) && rect.Rect().Contains(local);
}

} // namespace Engine::UI
