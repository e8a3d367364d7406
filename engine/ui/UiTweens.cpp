/*
 * Pairs each tweenable interface property with an accessor, a getter and a setter working on a
 * vec4, and starts tweens through them. A shortcut function packs its end value into the vec4 the
 * same way its accessor does, with scalars in x and unused components zero, and hands both to
 * Tween::To with the component. The two layouts must stay in step.
 */
#include "engine/ui/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI::Tweens {

namespace Accessors {

// The target handed back is the component the tween was made for.
const Tween::Accessor AnchoredPosition{
    [](Object& t, int) { return glm::vec4(static_cast<RectTransform&>(t).AnchoredPosition(), 0.0f, 0.0f); },
    [](Object& t, int, const glm::vec4& v) {
        static_cast<RectTransform&>(t).SetAnchoredPosition({v.x, v.y});
    },
    0};
const Tween::Accessor SizeDelta{
    [](Object& t, int) { return glm::vec4(static_cast<RectTransform&>(t).SizeDelta(), 0.0f, 0.0f); },
    [](Object& t, int, const glm::vec4& v) {
        static_cast<RectTransform&>(t).SetSizeDelta({v.x, v.y});
    },
    0};
// The height travels in x, not y, because a tween of a single number uses the first component.
const Tween::Accessor Height{
    [](Object& t, int) { return glm::vec4(static_cast<RectTransform&>(t).SizeDelta().y, 0.0f, 0.0f, 0.0f); },
    [](Object& t, int, const glm::vec4& v) {
        // The width is read again at each write, so a width changed while the tween runs is kept
        // and only the height is replaced.
        auto& rect = static_cast<RectTransform&>(t);
        rect.SetSizeDelta({rect.SizeDelta().x, v.x});
    },
    0};
const Tween::Accessor GroupAlpha{
    [](Object& t, int) { return glm::vec4(static_cast<CanvasGroup&>(t).Alpha(), 0.0f, 0.0f, 0.0f); },
    [](Object& t, int, const glm::vec4& v) { static_cast<CanvasGroup&>(t).SetAlpha(v.x); }, 0};
const Tween::Accessor GraphicAlpha{
    [](Object& t, int) { return glm::vec4(static_cast<Graphic&>(t).Alpha(), 0.0f, 0.0f, 0.0f); },
    [](Object& t, int, const glm::vec4& v) { static_cast<Graphic&>(t).SetAlpha(v.x); }, 0};
// Carries all four components, so alpha is tweened with the colour; a GraphicAlpha tween running
// on the same graphic would compete with it.
const Tween::Accessor GraphicColor{
    [](Object& t, int) { return static_cast<Graphic&>(t).Color(); },
    [](Object& t, int, const glm::vec4& v) { static_cast<Graphic&>(t).SetColor(v); }, 0};

} // namespace Accessors

Tween::TweenHandle AnchorPos(RectTransform& rect, glm::vec2 to, float duration) {
    return Tween::To(rect, Accessors::AnchoredPosition, glm::vec4(to, 0.0f, 0.0f), duration);
}
Tween::TweenHandle SizeDelta(RectTransform& rect, glm::vec2 to, float duration) {
    // The accessor has to be qualified: plain SizeDelta here would name this function.
    return Tween::To(rect, Accessors::SizeDelta, glm::vec4(to, 0.0f, 0.0f), duration);
}
Tween::TweenHandle Height(RectTransform& rect, float to, float duration) {
    return Tween::To(rect, Accessors::Height, glm::vec4(to, 0.0f, 0.0f, 0.0f), duration);
}
Tween::TweenHandle Fade(CanvasGroup& group, float to, float duration) {
    return Tween::To(group, Accessors::GroupAlpha, glm::vec4(to, 0.0f, 0.0f, 0.0f), duration);
}
Tween::TweenHandle Fade(Graphic& graphic, float to, float duration) {
    return Tween::To(graphic, Accessors::GraphicAlpha, glm::vec4(to, 0.0f, 0.0f, 0.0f), duration);
}
Tween::TweenHandle Color(Graphic& graphic, const glm::vec4& to, float duration) {
    return Tween::To(graphic, Accessors::GraphicColor, to, duration);
}

} // namespace Engine::UI::Tweens
