#pragma once
// One finger on a hand's touch panel becomes a click (a press released within _maxClickDuration),
// a held press with a drag in panel widths (NormDrag, each axis clamped to [-1, 1]) and a raw
// pointer-down. The first finger down is tracked; a second one is never tracked, but its
// pointer-down is published and its click accepted within _maxClickDuration of the tracked press.
//
// The tracked finger is let go on its release (anywhere, or cancelled), when the panel is
// disabled, and when the application is paused or loses focus: a hand must never attack on after
// the app comes back.
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/core/Stream.h"
#include "engine/core/Weak.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Updatables.h"

#include <glm/vec2.hpp>

namespace Hands {

class HandInput : public Engine::Component,
                  public Engine::UI::IPointerDownHandler,
                  public Engine::UI::IPointerUpHandler,
                  public Engine::UI::IPointerClickHandler,
                  public UpdateSys::IUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_rectTransform", &HandInput::_rectTransform)
            .Field("_maxClickDuration", &HandInput::_maxClickDuration);
    }
    Engine::Result<void> Validate() const;

    // Screen position of each accepted click.
    Engine::Stream<glm::vec2> Click;
    // Screen position of every pointer-down on the panel, tracked or not.
    Engine::Stream<glm::vec2> PointerDown;

    glm::vec2 NormDrag() const { return _normDrag; }
    Engine::UI::RectTransform* Panel() const { return _rectTransform.Get(); }
    // A tracked pointer that has been down longer than a click, or has moved.
    bool HasPointer() const;
    // Whether a pointer is tracked at all (held or not yet).
    bool IsTracking() const { return _tracking; }

    void OnPointerDown(const Engine::UI::PointerEventData& e) override;
    void OnPointerUp(const Engine::UI::PointerEventData& e) override;
    void OnPointerClick(const Engine::UI::PointerEventData& e) override;
    void OnSystemUpdate(float deltaTime) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void Release();
    // The tracked pointer's screen position now.
    glm::vec2 CurrentPosition() const;

    Engine::Weak<Engine::UI::RectTransform> _rectTransform;
    float _maxClickDuration = 0.15f;

    glm::vec2 _normDrag{0.0f};
    bool _tracking = false;
    Engine::UI::PointerEventData _pointer;
    glm::vec2 _pressPos{0.0f};
    double _pressTime = -1.0e9;
};

} // namespace Hands
