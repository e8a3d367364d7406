/*
 * Handle converts each SDL event to bottom-left pixels and passes it to Press, Move or Release,
 * which update the held pointers and append a record. The two lists live apart: clearing the
 * events leaves held pointers in place. A pointer must be pressed before it can move or release;
 * otherwise nothing is recorded, so mouse hovering leaves no trace.
 */
#include "engine/platform/Pointer.h"

#include <SDL.h>
#include <algorithm>
#include <glm/common.hpp>

namespace Engine::Platform {

PointerTracker::PointerTracker() {
    // Room for a busy frame, so steady input never allocates.
    _events.reserve(64);
    // Ten fingers plus the mouse; Press refuses a duplicate id, so the list can't outgrow this.
    _active.reserve(MaxFingers + 1);
}

void PointerTracker::SetSizes(glm::ivec2 windowPoints, glm::ivec2 drawablePixels) {
    // At least 1 on each axis, so a zero-sized window can't cause a division by zero in
    // FromWindowPoints.
    _windowPoints = glm::max(glm::vec2(windowPoints), glm::vec2(1.0f));
    _drawable = glm::max(glm::vec2(drawablePixels), glm::vec2(1.0f));
}

glm::vec2 PointerTracker::FromWindowPoints(int x, int y) const {
    // Scales points to pixels and flips Y. With a 540x960 window and a 1080x1920 drawable, (100,
    // 200) becomes (200, 1920 - 400) = (200, 1520).
    const glm::vec2 scale = _drawable / _windowPoints;
    return glm::vec2(static_cast<float>(x) * scale.x, _drawable.y - static_cast<float>(y) * scale.y);
}

glm::vec2 PointerTracker::FromNormalized(float x, float y) const {
    // Touch positions run from 0 to 1 with Y down. On a 540x960 drawable, (0.25, 0.25) becomes
    // (135, 720).
    return glm::vec2(std::clamp(x, 0.0f, 1.0f) * _drawable.x,
                     (1.0f - std::clamp(y, 0.0f, 1.0f)) * _drawable.y);
}

int PointerTracker::FingerSlot(std::int64_t fingerId) const {
    for (int i = 0; i < MaxFingers; ++i) {
        if (_fingerUsed[static_cast<std::size_t>(i)] && _fingers[static_cast<std::size_t>(i)] == fingerId) {
            return i;
        }
    }
    return -1;
}

void PointerTracker::Press(int id, glm::vec2 position) {
    for (const ActivePointer& a : _active) {
        if (a.Id == id) {
            return; // a second press without a release: keep the first
        }
    }
    _active.push_back(ActivePointer{id, position, position});
    _events.push_back(PointerEvent{id, PointerPhase::Pressed, position, position, glm::vec2(0.0f)});
}

void PointerTracker::Move(int id, glm::vec2 position) {
    for (ActivePointer& a : _active) {
        if (a.Id == id) {
            // Measured from the stored position, so it must be taken before that is overwritten.
            const glm::vec2 delta = position - a.Position;
            a.Position = position;
            _events.push_back(PointerEvent{id, PointerPhase::Moved, position, a.PressPosition, delta});
            return;
        }
    }
}

void PointerTracker::Release(int id, glm::vec2 position, PointerPhase phase) {
    for (std::size_t i = 0; i < _active.size(); ++i) {
        if (_active[i].Id == id) {
            // A copy, because the erase below would leave a reference pointing at another element
            // or past the end.
            const ActivePointer a = _active[i];
            _active.erase(_active.begin() + static_cast<std::ptrdiff_t>(i));
            _events.push_back(PointerEvent{id, phase, position, a.PressPosition, position - a.Position});
            return;
        }
    }
}

bool PointerTracker::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches also arrive as synthetic mouse events; the finger is already a pointer.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) {
            return true;
        }
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            Press(MousePointerId, FromWindowPoints(e.button.x, e.button.y));
        } else {
            Release(MousePointerId, FromWindowPoints(e.button.x, e.button.y), PointerPhase::Released);
        }
        return true;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            Move(MousePointerId, FromWindowPoints(e.motion.x, e.motion.y));
        }
        return true;
    case SDL_FINGERDOWN: {
        // A repeated touch-down for a held finger must not take a second slot.
        if (FingerSlot(e.tfinger.fingerId) >= 0) {
            return true;
        }
        // Scanning from 0 gives the smallest free id: with 0 and 1 held, lifting 0 makes the next
        // finger 0 again.
        for (int i = 0; i < MaxFingers; ++i) {
            if (!_fingerUsed[static_cast<std::size_t>(i)]) {
                _fingerUsed[static_cast<std::size_t>(i)] = true;
                _fingers[static_cast<std::size_t>(i)] = e.tfinger.fingerId;
                Press(i, FromNormalized(e.tfinger.x, e.tfinger.y));
                break;
            }
        }
        return true; // an eleventh finger is ignored
    }
    case SDL_FINGERMOTION: {
        const int slot = FingerSlot(e.tfinger.fingerId);
        if (slot >= 0) {
            Move(slot, FromNormalized(e.tfinger.x, e.tfinger.y));
        }
        return true;
    }
    case SDL_FINGERUP: {
        const int slot = FingerSlot(e.tfinger.fingerId);
        if (slot >= 0) {
            _fingerUsed[static_cast<std::size_t>(slot)] = false;
            Release(slot, FromNormalized(e.tfinger.x, e.tfinger.y), PointerPhase::Released);
        }
        return true;
    }
    default:
        return false;
    }
}

void PointerTracker::CancelAll() {
    while (!_active.empty()) {
        const ActivePointer a = _active.back();
        // Release removes the entry, which is what ends this loop. Passing the pointer's own
        // position makes the final delta zero.
        Release(a.Id, a.Position, PointerPhase::Cancelled);
    }
    // A finger still on the glass now has no slot, so its later motion and lift are ignored until
    // it touches down again.
    _fingerUsed.fill(false);
}

} // namespace Engine::Platform
