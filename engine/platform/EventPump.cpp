#include "engine/platform/EventPump.h"

#include "engine/core/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"

#include <SDL.h>
#include <algorithm>

namespace Engine::Platform {

EventPump::EventPump(const Window* window) : _window(window) {
    _injected.reserve(16);
    _gameEvents.reserve(32);
    _gameActive.reserve(PointerTracker::MaxFingers + 1);
    _keys.reserve(16);
    _text.reserve(32);
    RefreshSizes();
}

EventPump::~EventPump() = default;

void EventPump::Inject(const SDL_Event& event) {
    _injected.push_back(event);
}

void EventPump::InjectTouch(Touch touch, std::int64_t fingerId, glm::vec2 normalized) {
    SDL_Event event{};
    event.type = touch == Touch::Down ? SDL_FINGERDOWN : touch == Touch::Up ? SDL_FINGERUP : SDL_FINGERMOTION;
    event.tfinger.type = event.type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = fingerId;
    event.tfinger.x = std::clamp(normalized.x, 0.0f, 1.0f);
    event.tfinger.y = std::clamp(normalized.y, 0.0f, 1.0f);
    event.tfinger.pressure = touch == Touch::Up ? 0.0f : 1.0f;
    Inject(event);
}

void EventPump::HandleInjected() {
    for (const SDL_Event& event : _injected) {
        Handle(event);
    }
    _injected.clear();
}

void EventPump::SetSizes(glm::ivec2 windowPoints, glm::ivec2 drawablePixels) {
    _pointers.SetSizes(windowPoints, drawablePixels);
    Screen::SetSize(drawablePixels.x, drawablePixels.y);
}

void EventPump::RefreshSizes() {
    if (_window != nullptr) {
        SetSizes(_window->Size(), _window->DrawableSize());
    }
}

void EventPump::ClearFrame() {
    _pointers.ClearEvents();
    _gameEvents.clear();
    _routed = 0;
    _keys.clear();
    _text.clear();
    _escape = false;
    _debugToggle = false;
    const Input::IInputOverlay* overlay = Input::Overlay();
    _keysClaimed = overlay != nullptr && overlay->ClaimsKeys();
}

void EventPump::BeginFrame() {
    ClearFrame();
    HandleInjected();
}

void EventPump::Poll() {
    ClearFrame();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Handle(event);
    }
    HandleInjected();
}

void EventPump::SetPaused(bool paused) {
    if (_paused == paused) {
        return;
    }
    _paused = paused;
    if (paused) {
        _pointers.CancelAll();
        Route();
    }
    Application::PauseChanged().Publish(paused);
}

void EventPump::SetFocused(bool focused) {
    if (_focused == focused) {
        return;
    }
    _focused = focused;
    if (!focused) {
        _pointers.CancelAll();
        Route();
    }
    Application::FocusChanged().Publish(focused);
}

namespace {

EditKey KeyOf(SDL_Keycode code) {
    switch (code) {
    case SDLK_TAB:
        return EditKey::Tab;
    case SDLK_LEFT:
        return EditKey::Left;
    case SDLK_RIGHT:
        return EditKey::Right;
    case SDLK_UP:
        return EditKey::Up;
    case SDLK_DOWN:
        return EditKey::Down;
    case SDLK_HOME:
        return EditKey::Home;
    case SDLK_END:
        return EditKey::End;
    case SDLK_DELETE:
        return EditKey::Delete;
    case SDLK_BACKSPACE:
        return EditKey::Backspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return EditKey::Enter;
    case SDLK_ESCAPE:
        return EditKey::Escape;
    case SDLK_a:
        return EditKey::A;
    case SDLK_c:
        return EditKey::C;
    case SDLK_v:
        return EditKey::V;
    case SDLK_x:
        return EditKey::X;
    case SDLK_y:
        return EditKey::Y;
    case SDLK_z:
        return EditKey::Z;
    default:
        return EditKey::Count;
    }
}

int SlotOf(int pointerId) {
    return pointerId + 1; // the mouse (-1) takes slot 0
}

} // namespace

void EventPump::Route() {
    const Input::IInputOverlay* overlay = Input::Overlay();
    const std::span<const PointerEvent> events = _pointers.Events();
    for (; _routed < events.size(); ++_routed) {
        const PointerEvent& e = events[_routed];
        const int slot = SlotOf(e.Id);
        if (slot < 0 || slot >= static_cast<int>(_claimed.size())) {
            _gameEvents.push_back(e);
            continue;
        }
        bool& claimed = _claimed[static_cast<std::size_t>(slot)];
        if (e.Phase == PointerPhase::Pressed) {
            claimed = overlay != nullptr && overlay->ClaimsPointerAt(e.Position);
        }
        if (!claimed) {
            _gameEvents.push_back(e);
        }
        if (e.Phase == PointerPhase::Released || e.Phase == PointerPhase::Cancelled) {
            claimed = false;
        }
    }
    _gameActive.clear();
    for (const ActivePointer& a : _pointers.Active()) {
        const int slot = SlotOf(a.Id);
        if (slot < 0 || slot >= static_cast<int>(_claimed.size()) ||
            !_claimed[static_cast<std::size_t>(slot)]) {
            _gameActive.push_back(a);
        }
    }
}

void EventPump::HandleKey(const SDL_Event& e) {
    const bool down = e.type == SDL_KEYDOWN;
    if (down && e.key.repeat == 0) {
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
            _escape = true;
        } else if (e.key.keysym.sym == SDLK_F1) {
            _debugToggle = true;
        }
    }
    const EditKey key = KeyOf(e.key.keysym.sym);
    if (key != EditKey::Count) {
        const auto mod = static_cast<unsigned>(e.key.keysym.mod);
        _keys.push_back({key, down, (mod & KMOD_CTRL) != 0, (mod & KMOD_SHIFT) != 0});
    }
}

void EventPump::Handle(const SDL_Event& e) {
    if (_pointers.Handle(e)) {
        Route();
        return;
    }
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        HandleKey(e);
        break;
    case SDL_TEXTINPUT:
        _text += e.text.text;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            SetFocused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            SetFocused(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            _minimised = true;
            SetPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (_minimised) {
                _minimised = false;
                SetPaused(false);
            }
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            RefreshSizes();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            SetPaused(true);
            Application::RequestQuit();
            break;
        default:
            break;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        SetPaused(true);
        break;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
        SetPaused(false);
        break;
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        SetPaused(true);
        Application::RequestQuit();
        break;
    default:
        break;
    }
}

} // namespace Engine::Platform
