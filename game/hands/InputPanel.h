#pragma once
// A panel that reports the press and release of one pointer: the first press while none is
// tracked starts tracking, the release of that pointer ends it. The drag streams stay silent.
// Like the hand panels, it lets go of its pointer when disabled, paused or out of focus.
#include "engine/core/Component.h"
#include "engine/core/Stream.h"
#include "engine/ui/PointerHandlers.h"

#include <glm/vec2.hpp>

namespace Hands {

class InputPanel : public Engine::Component,
                   public Engine::UI::IPointerDownHandler,
                   public Engine::UI::IPointerUpHandler {
public:
    template <class B>
    static void Describe(B&) {}

    Engine::Stream<glm::vec2> BeginDrag;
    Engine::Stream<glm::vec2> Drag;
    Engine::Stream<glm::vec2> EndDrag;
    Engine::Stream<glm::vec2> PointerDown;
    Engine::Stream<glm::vec2> PointerUp;

    bool HasPointer() const { return _tracking; }
    glm::vec2 StartPos() const { return _tracking ? _pointer.PressPosition : glm::vec2(0.0f); }
    glm::vec2 CurrentPos() const;

    void OnPointerDown(const Engine::UI::PointerEventData& e) override;
    void OnPointerUp(const Engine::UI::PointerEventData& e) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void Release(glm::vec2 position);

    bool _tracking = false;
    Engine::UI::PointerEventData _pointer;
};

} // namespace Hands
