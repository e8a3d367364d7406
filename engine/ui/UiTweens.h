#pragma once
// Tweens of interface properties, on the tween engine's core form: anchored position, size, rectangle
// height, group and graphic opacity, colour. Each is bound to the component it changes, so it ends
// silently when that component is destroyed. Settings chain on the returned handle as usual.
#include "engine/tween/Tween.h"

namespace Engine::UI {
class CanvasGroup;
class Graphic;
class RectTransform;
} // namespace Engine::UI

namespace Engine::UI::Tweens {

Tween::TweenHandle AnchorPos(RectTransform& rect, glm::vec2 to, float duration);
Tween::TweenHandle SizeDelta(RectTransform& rect, glm::vec2 to, float duration);
// The height part of the size only.
Tween::TweenHandle Height(RectTransform& rect, float to, float duration);
Tween::TweenHandle Fade(CanvasGroup& group, float to, float duration);
Tween::TweenHandle Fade(Graphic& graphic, float to, float duration);
Tween::TweenHandle Color(Graphic& graphic, const glm::vec4& to, float duration);

// The accessors behind them, for sequences and tools.
namespace Accessors {
extern const Tween::Accessor AnchoredPosition;
extern const Tween::Accessor SizeDelta;
extern const Tween::Accessor Height;
extern const Tween::Accessor GroupAlpha;
extern const Tween::Accessor GraphicAlpha;
extern const Tween::Accessor GraphicColor;
} // namespace Accessors

} // namespace Engine::UI::Tweens
