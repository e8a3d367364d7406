/*
 * Follows one finger on a panel and tells a tap from a held drag. A press captures the pointer and
 * starts the frame updates, which refresh the drag once HasPointer agrees; lifting the finger,
 * losing focus, pausing and being disabled all end in Release. Other fingers still publish
 * PointerDown but cannot take over the tracking. Release leaves _pressTime alone, so a click
 * arriving after the finger is up can still be timed.
 */
#include "game/hands/HandInput.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UpdateSystemExt.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Hands {

namespace {

// Two screen points closer than this (squared) are the same point.
constexpr float SamePointSquared = 9.9999994e-11f;

} // namespace

Engine::Result<void> HandInput::Validate() const {
    using R = Engine::Result<void>;
    if (!_rectTransform) {
        return R::Failure("_rectTransform is not set: the drag is measured in the panel's width");
    }
    if (!std::isfinite(_maxClickDuration) || _maxClickDuration < 0.0f) {
        return R::Failure("_maxClickDuration must be 0 or more seconds");
    }
    const Engine::UI::RectTransform* rect = _rectTransform.Get();
    // With equal x anchors the width is SizeDelta.x alone and can be judged here. A stretched
    // panel depends on its parent, so OnSystemUpdate checks the width again.
    if (rect->AnchorMin().x == rect->AnchorMax().x && rect->SizeDelta().x <= 0.0f) {
        return R::Failure("_rectTransform: the panel's width must be above 0 (the drag is divided by it)");
    }
    return R::Success();
}

void HandInput::Awake() {
    Own(Engine::Application::FocusChanged().Subscribe([this](bool focused) {
        if (!focused) {
            Release();
        }
    }));
    Own(Engine::Application::PauseChanged().Subscribe([this](bool paused) {
        if (paused) {
            Release();
        }
    }));
}

void HandInput::OnDisable() {
    Release();
}

bool HandInput::HasPointer() const {
    if (!_tracking) {
        return false;
    }
    // With a limit of 0.3 s, a press at 10.0 counts as held after 10.3 even if the finger never
    // moved.
    if (Engine::Time::GameTime() > _pressTime + _maxClickDuration) {
        return true;
    }
    const glm::vec2 d = CurrentPosition() - _pointer.PressPosition;
    return glm::dot(d, d) >= SamePointSquared;
}

void HandInput::OnPointerDown(const Engine::UI::PointerEventData& e) {
    if (!_tracking) {
        _tracking = true;
        _pointer = e;
        _pressTime = Engine::Time::GameTime();
        glm::vec2 local{0.0f};
        if (const Engine::UI::RectTransform* rect = _rectTransform.Get()) {
            Engine::UI::ScreenPointToLocalPointInRectangle(*rect, e.PressPosition, local);
        }
        _pressPos = local;
        _normDrag = glm::vec2(0.0f); // a fresh press has not moved from itself
        UpdateSys::UpdateSystemExt::StartUpdate(this);
    }
    PointerDown.Publish(e.Position);
}

void HandInput::OnPointerUp(const Engine::UI::PointerEventData& e) {
    // Lifting a different finger must not end the tracked drag.
    if (_tracking && _pointer.PointerId == e.PointerId) {
        Release();
    }
}

void HandInput::OnPointerClick(const Engine::UI::PointerEventData& e) {
    if (Engine::Time::GameTime() > _pressTime + _maxClickDuration) {
        return;
    }
    Click.Publish(e.Position);
}

void HandInput::OnSystemUpdate(float) {
    if (!HasPointer()) {
        return;
    }
    const Engine::UI::RectTransform* rect = _rectTransform.Get();
    if (rect == nullptr) {
        return;
    }
    const float width = rect->Rect().Width;
    glm::vec2 local{0.0f};
    if (!(width > 0.0f) || !Engine::UI::ScreenPointToLocalPointInRectangle(*rect, CurrentPosition(), local)) {
        return; // a panel laid out to nothing keeps the last drag
    }
    // Both axes are divided by the width, so equal finger travel gives equal drag: on a panel 400
    // wide, a move of (100, -200) becomes (0.25, -0.5).
    _normDrag = glm::clamp((local - _pressPos) / width, glm::vec2(-1.0f), glm::vec2(1.0f));
}

void HandInput::Release() {
    // Several events can ask for a release, so a repeated call does nothing. The last drag stays
    // readable until the next press.
    if (!_tracking) {
        return;
    }
    _tracking = false;
    UpdateSys::UpdateSystemExt::StopUpdate(this);
}

glm::vec2 HandInput::CurrentPosition() const {
    // The position from the press event stands in when there is no current event system.
    glm::vec2 position = _pointer.Position;
    if (const Engine::UI::EventSystem* system = Engine::UI::EventSystem::Current()) {
        system->TryGetPointerPosition(_pointer.PointerId, position);
    }
    return position;
}

} // namespace Hands
