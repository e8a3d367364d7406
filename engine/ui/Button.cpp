/*
 * Turns pointer events into a pressed flag, click and press-change notifications, and a tint on
 * the target graphic. Both state setters end in the shared tint step, which also runs every
 * LateUpdate because interactability depends on groups higher up.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine::UI {

void Button::Awake() {
    if (!_targetGraphic) {
        _targetGraphic.Reset(Owner().GetComponent<Graphic>());
    }
    ApplyLook();
}

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    ApplyLook();
}

bool Button::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && EffectiveGroupState(Owner()).Interactable;
}

void Button::SetPressed(bool pressed) {
    // Compared before the overwrite, so a repeated release publishes nothing. Publishing comes
    // last, so subscribers already see the new flag and tint.
    const bool changed = pressed != _pressed;
    _pressed = pressed;
    ApplyLook();
    if (changed) {
        _onPressChanged.Publish(pressed);
    }
}

void Button::OnPointerDown(const PointerEventData&) {
    // A press while not interactable stores false, so the pressed look never appears.
    SetPressed(IsInteractable());
}

void Button::OnPointerUp(const PointerEventData&) {
    SetPressed(false);
}

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) {
        _onClick.Publish();
    }
}

void Button::OnDisable() {
    SetPressed(false);
}

void Button::LateUpdate() {
    ApplyLook(); // a group above may have changed its interactable flag
}

void Button::ApplyLook() {
    Graphic* target = _targetGraphic.Get();
    if (target == nullptr) {
        return;
    }
    if (!IsInteractable()) {
        target->SetTint(_disabledColor);
    } else {
        target->SetTint(_pressed ? _pressedColor : _normalColor);
    }
}

} // namespace Engine::UI
