#include "engine/platform/EventPump.h"

#include "engine/core/Application.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"

#include <SDL.h>
#include <algorithm>

namespace Engine::Platform {

EventPump::EventPump(const Window* window) : _window(window) {
    _injected.reserve(16);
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

void EventPump::BeginFrame() {
    _pointers.ClearEvents();
    _escape = false;
    _debugToggle = false;
    HandleInjected();
}

void EventPump::Poll() {
    _pointers.ClearEvents();
    _escape = false;
    _debugToggle = false;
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
    }
    Application::FocusChanged().Publish(focused);
}

void EventPump::Handle(const SDL_Event& e) {
    if (_pointers.Handle(e)) {
        return;
    }
    switch (e.type) {
    case SDL_KEYDOWN:
        if (e.key.repeat == 0) {
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                _escape = true;
            } else if (e.key.keysym.sym == SDLK_F1) {
                _debugToggle = true;
            }
        }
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
