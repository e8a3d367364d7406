/*
 * Follows one pointer from press to release, publishing its position at both ends. Release, focus
 * loss, pause and disabling all end in Release, which does nothing when no pointer is tracked.
 */
#include "game/hands/InputPanel.h"

#include "engine/core/Application.h"
#include "engine/ui/EventSystem.h"

namespace Hands {

void InputPanel::Awake() {
    Own(Engine::Application::FocusChanged().Subscribe([this](bool focused) {
        if (!focused) {
            Release(CurrentPos());
        }
    }));
    Own(Engine::Application::PauseChanged().Subscribe([this](bool paused) {
        if (paused) {
            Release(CurrentPos());
        }
    }));
}

void InputPanel::OnDisable() {
    Release(CurrentPos());
}

glm::vec2 InputPanel::CurrentPos() const {
    if (!_tracking) {
        return glm::vec2(0.0f);
    }
    // The position stored at the press is the fallback when there is no current event system to
    // ask.
    glm::vec2 position = _pointer.Position;
    if (const Engine::UI::EventSystem* system = Engine::UI::EventSystem::Current()) {
        system->TryGetPointerPosition(_pointer.PointerId, position);
    }
    return position;
}

void InputPanel::OnPointerDown(const Engine::UI::PointerEventData& e) {
    if (_tracking) {
        return;
    }
    _tracking = true;
    _pointer = e;
    PointerDown.Publish(e.Position);
}

void InputPanel::OnPointerUp(const Engine::UI::PointerEventData& e) {
    if (_tracking && _pointer.PointerId == e.PointerId) {
        Release(e.Position);
    }
}

void InputPanel::Release(glm::vec2 position) {
    if (!_tracking) {
        return;
    }
    // Cleared before publishing, so a PointerUp subscriber that reads HasPointer or disables the
    // panel finds the pointer gone and sets off no second event.
    _tracking = false;
    PointerUp.Publish(position);
}

} // namespace Hands
