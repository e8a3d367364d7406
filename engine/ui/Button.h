#pragma once
// A clickable element: click listeners run when a press and its release land on the button while it
// is interactable (its own flag and every group above it). Its target graphic shows the normal,
// pressed and disabled looks as a tint. A non-interactable button still takes the touch (nothing
// under it is clicked), it just does nothing.
#include "engine/core/Stream.h"
#include "engine/core/Weak.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine::UI {

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_interactable", &Button::_interactable)
            .Field("_targetGraphic", &Button::_targetGraphic)
            .Field("_normalColor", &Button::_normalColor)
            .Field("_pressedColor", &Button::_pressedColor)
            .Field("_disabledColor", &Button::_disabledColor);
    }
    unsigned Calls() const override { return CallsLateUpdate; }

    // Published on each click; subscribers run in subscription order.
    Stream<Unit>& OnClick() { return _onClick; }
    // Published when the button's pressed state changes (true on an interactable press, false on
    // release or when disabled while held), for press feedback beside the tint.
    Stream<bool>& OnPressChanged() { return _onPressChanged; }

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Own flag, groups above, and active and enabled.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }

    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic) { _targetGraphic.Reset(graphic); }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;

private:
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
    void ApplyLook();
    void SetPressed(bool pressed);

    bool _interactable = true;
    Weak<Graphic> _targetGraphic;
    glm::vec4 _normalColor{1.0f};
    glm::vec4 _pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    bool _pressed = false;
    Stream<Unit> _onClick;
    Stream<bool> _onPressChanged;
};

} // namespace Engine::UI
