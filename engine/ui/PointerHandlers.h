#pragma once
// What the event system tells interface components about pointers. A component implements the
// handlers it needs; the event system finds the first one on the touched element or its ancestors.
#include <glm/vec2.hpp>

namespace Engine::UI {

struct PointerEventData {
    int PointerId = 0;             // -1 the mouse, 0.. fingers (see engine/platform/Pointer.h)
    glm::vec2 Position{0.0f};      // screen pixels, bottom-left origin
    glm::vec2 PressPosition{0.0f}; // where the pointer went down
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};

// Sent to the element that took the pointer down, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};

// Sent when the pointer is released over the same element it went down on.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

} // namespace Engine::UI
