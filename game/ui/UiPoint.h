#pragma once
// Interface elements have no world position of their own: the flying coins place themselves by
// the screen point of an element's pivot. Objects without a rect transform use their transform.
#include <glm/vec2.hpp>

namespace Engine {
class GameObject;
}

namespace UI::UiPoint {

// The screen point (pixels) of the object's pivot.
glm::vec2 ScreenPoint(const Engine::GameObject& object);
// Moves the object so that its pivot lands on `screen`; an element anchored at one point keeps
// its anchors and changes its anchored position.
void PlaceAt(Engine::GameObject& object, glm::vec2 screen);

} // namespace UI::UiPoint
