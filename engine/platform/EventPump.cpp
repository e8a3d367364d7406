/*
 * Turns SDL events into one frame's worth of input for the game, and records that input in a form
 * that can be replayed. Poll or BeginFrame first clears the last frame's results, then each event
 * goes through Handle, device events before injected ones. Pointer events pass through the tracker
 * and then Route, which holds back those the input overlay claims; keys, text, focus, pause and
 * size changes are handled directly. InjectInput turns a recorded event back into an SDL event, so
 * a replay takes the same path as the device.
 */
#include "engine/platform/EventPump.h"

#include "engine/core/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace Engine::Platform {
namespace {

// The player's own input, which a replay drops (closing and resizing stay).
bool IsPlayerInput(const SDL_Event& e) {
    // App background and foreground changes count as player input too, so that during a replay the
    // pause state follows the recorded events and not the real device.
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
        return true;
    case SDL_WINDOWEVENT:
        // Other window events, such as a size change or a close, give false and so still get
        // through during a replay.
        return e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
               e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
               e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED;
    default:
        return false;
    }
}

// Replayed fingers take SDL ids of their own, far from a real device's and the bot's.
constexpr std::int64_t ReplayFingerBase = 9100;

} // namespace

// The reserves spare ordinary frames from growing the buffers. The window may be null; sizes then
// come only from SetSizes.
EventPump::EventPump(const Window* window) : _window(window) {
    _injected.reserve(16);
    _gameEvents.reserve(32);
    // One place more than there are fingers, for the mouse.
    _gameActive.reserve(PointerTracker::MaxFingers + 1);
    _keys.reserve(16);
    _text.reserve(32);
    _input.reserve(64);
    RefreshSizes();
}

EventPump::~EventPump() = default;

// Only queues the event; it takes effect when the next BeginFrame or Poll reaches HandleInjected.
void EventPump::Inject(const SDL_Event& event) {
    _injected.push_back(event);
}

void EventPump::InjectTouch(Touch touch, std::int64_t fingerId, glm::vec2 normalized) {
    SDL_Event event{};
    event.type = touch == Touch::Down ? SDL_FINGERDOWN : touch == Touch::Up ? SDL_FINGERUP : SDL_FINGERMOTION;
    event.tfinger.type = event.type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = fingerId;
    // SDL finger positions are fractions of the window, so 1.2 is pulled back to 1, the edge.
    event.tfinger.x = std::clamp(normalized.x, 0.0f, 1.0f);
    event.tfinger.y = std::clamp(normalized.y, 0.0f, 1.0f);
    event.tfinger.pressure = touch == Touch::Up ? 0.0f : 1.0f;
    Inject(event);
}

void EventPump::InjectInput(const InputEvent& input) {
    SDL_Event event{};
    switch (input.Kind) {
    case InputKind::PointerDown:
    case InputKind::PointerMove:
    case InputKind::PointerUp: {
        // Ids from 0 up are fingers, and a negative id is the mouse. Finger 2 is replayed as SDL
        // finger 9102.
        if (input.Pointer >= 0) {
            const Touch touch = input.Kind == InputKind::PointerDown ? Touch::Down
                                : input.Kind == InputKind::PointerUp ? Touch::Up
                                                                     : Touch::Motion;
            InjectTouch(touch, ReplayFingerBase + input.Pointer, input.Position);
            // InjectTouch has already queued its event; going on to the Inject below would add an
            // empty one.
            return;
        }
        // Mouse events carry whole window points, so the recorded fraction is scaled back.
        // Rounding undoes the division in NotePointer: x = 333 in a window 800 wide is recorded as
        // 0.41625 and returns as 333, even if the float product falls just below it.
        const int x = static_cast<int>(std::lround(input.Position.x * static_cast<float>(_windowPoints.x)));
        const int y = static_cast<int>(std::lround(input.Position.y * static_cast<float>(_windowPoints.y)));
        if (input.Kind == InputKind::PointerMove) {
            event.type = SDL_MOUSEMOTION;
            event.motion.type = event.type;
            // The motion is sent as a drag, with the left button held.
            event.motion.state = SDL_BUTTON_LMASK;
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.type = input.Kind == InputKind::PointerDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.type = event.type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = input.Kind == InputKind::PointerDown ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = x;
            event.button.y = y;
        }
        break;
    }
    case InputKind::PauseKey:
    case InputKind::DebugKey:
        event.type = SDL_KEYDOWN;
        event.key.type = event.type;
        event.key.state = SDL_PRESSED;
        // Each recorded key stands for one of several device keys or just one: the back key was
        // recorded as PauseKey as well, and returns as Escape.
        event.key.keysym.sym = input.Kind == InputKind::PauseKey ? SDLK_ESCAPE : SDLK_F1;
        break;
    case InputKind::FocusLost:
    case InputKind::FocusGained:
        event.type = SDL_WINDOWEVENT;
        event.window.type = event.type;
        event.window.event = static_cast<Uint8>(
            input.Kind == InputKind::FocusLost ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED);
        break;
    case InputKind::Paused:
        // One of the two background events is enough, since Handle treats both alike.
        event.type = SDL_APP_DIDENTERBACKGROUND;
        break;
    case InputKind::Resumed:
        event.type = SDL_APP_DIDENTERFOREGROUND;
        break;
    }
    Inject(event);
}

void EventPump::HandleInjected() {
    for (const SDL_Event& event : _injected) {
        Handle(event);
    }
    _injected.clear();
}

void EventPump::SetSizes(glm::ivec2 windowPoints, glm::ivec2 drawablePixels) {
    // At least 1 by 1, because NotePointer divides by the window size and a window may report 0.
    _windowPoints = glm::max(windowPoints, glm::ivec2(1));
    _drawable = glm::max(drawablePixels, glm::ivec2(1));
    _pointers.SetSizes(windowPoints, drawablePixels);
    Screen::SetSize(drawablePixels.x, drawablePixels.y);
}

void EventPump::RefreshSizes() {
    if (_window != nullptr) {
        SetSizes(_window->Size(), _window->DrawableSize());
    }
}

// Must run before the frame's first event. _routed counts into the tracker's event list, so it has
// to return to 0 together with that list. _injected is left alone, as it holds input still to be
// handled, and so are the pointer claims, which last as long as the press.
void EventPump::ClearFrame() {
    _pointers.ClearEvents();
    _gameEvents.clear();
    _input.clear();
    _routed = 0;
    _keys.clear();
    _text.clear();
    _escape = false;
    _debugToggle = false;
    const Input::IInputOverlay* overlay = Input::Overlay();
    // Asked once here, so the answer stays the same for the whole frame.
    _keysClaimed = overlay != nullptr && overlay->ClaimsKeys();
}

// A frame from injected events alone; SDL's queue is not read.
void EventPump::BeginFrame() {
    ClearFrame();
    HandleInjected();
}

void EventPump::Poll() {
    ClearFrame();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // With device input off, the player's events are taken from the queue and dropped.
        // Injected events skip this test, which lets a replay drive the game.
        if (_deviceInput || !IsPlayerInput(event)) {
            Handle(event);
        }
    }
    HandleInjected();
}

void EventPump::NotePointer(const SDL_Event& e, const PointerEvent& made) {
    InputEvent input;
    // Any phase other than pressed or moved, a cancel included, is recorded as PointerUp.
    input.Kind = made.Phase == PointerPhase::Pressed ? InputKind::PointerDown
                 : made.Phase == PointerPhase::Moved ? InputKind::PointerMove
                                                     : InputKind::PointerUp;
    input.Pointer = static_cast<std::int8_t>(made.Id);
    if (e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP || e.type == SDL_FINGERMOTION) {
        // Fingers and mouse are both stored as fractions of the window, so a recording can be
        // played back at another window size.
        input.Position = glm::clamp(glm::vec2(e.tfinger.x, e.tfinger.y), glm::vec2(0.0f), glm::vec2(1.0f));
    } else {
        const glm::ivec2 at = e.type == SDL_MOUSEMOTION ? glm::ivec2(e.motion.x, e.motion.y)
                                                        : glm::ivec2(e.button.x, e.button.y);
        input.Position = glm::vec2(at) / glm::vec2(_windowPoints);
    }
    _input.push_back(input);
}

void EventPump::SetPaused(bool paused) {
    // Leaving the app brings two background events in a row; the second stops here, so listeners
    // hear of each change once.
    if (_paused == paused) {
        return;
    }
    _paused = paused;
    _input.push_back(InputEvent{paused ? InputKind::Paused : InputKind::Resumed, 0, glm::vec2(0.0f)});
    if (paused) {
        // Pointers still down are cancelled and routed before the publish, so the game's list
        // already holds the cancels when listeners run. The cancels are not recorded themselves:
        // replaying the Paused record produces them again.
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
    _input.push_back(InputEvent{focused ? InputKind::FocusGained : InputKind::FocusLost, 0, glm::vec2(0.0f)});
    if (!focused) {
        // As with a pause, no press may outlive the loss of focus, because its release may go to
        // another window.
        _pointers.CancelAll();
        Route();
    }
    Application::FocusChanged().Publish(focused);
}

namespace {

// EditKey::Count stands for "not an edit key", and HandleKey skips it. Return and the keypad's
// Enter are the same key from here on.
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
    // Goes on from the last event routed, since Route runs several times a frame and must not pass
    // an event on twice.
    for (; _routed < events.size(); ++_routed) {
        const PointerEvent& e = events[_routed];
        const int slot = SlotOf(e.Id);
        // A pointer without a claim slot cannot be claimed, so its events go straight to the game.
        if (slot < 0 || slot >= static_cast<int>(_claimed.size())) {
            _gameEvents.push_back(e);
            continue;
        }
        bool& claimed = _claimed[static_cast<std::size_t>(slot)];
        if (e.Phase == PointerPhase::Pressed) {
            // The claim is decided at the press and holds until the release. A press that starts
            // on the overlay and is dragged off it stays the overlay's, and one that starts in the
            // game stays the game's.
            claimed = overlay != nullptr && overlay->ClaimsPointerAt(e.Position);
        }
        if (!claimed) {
            _gameEvents.push_back(e);
        }
        // Cleared only after the test above, so the release of a claimed pointer is held back too;
        // otherwise the game would get a release without a press.
        if (e.Phase == PointerPhase::Released || e.Phase == PointerPhase::Cancelled) {
            claimed = false;
        }
    }
    // Rebuilt in full each time, because the claims may have changed along with the events.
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
    // The pause and debug keys act on the first press only. Auto-repeat is filtered here but not
    // for the edit keys below, so holding Backspace keeps deleting.
    if (down && e.key.repeat == 0) {
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
            _escape = true;
            _input.push_back(InputEvent{InputKind::PauseKey, 0, glm::vec2(0.0f)});
        } else if (e.key.keysym.sym == SDLK_F1) {
            _debugToggle = true;
            _input.push_back(InputEvent{InputKind::DebugKey, 0, glm::vec2(0.0f)});
        }
    }
    // Escape gets here too: one press sets _escape and also adds an edit key.
    const EditKey key = KeyOf(e.key.keysym.sym);
    if (key != EditKey::Count) {
        const auto mod = static_cast<unsigned>(e.key.keysym.mod);
        _keys.push_back({key, down, (mod & KMOD_CTRL) != 0, (mod & KMOD_SHIFT) != 0});
    }
}

void EventPump::Handle(const SDL_Event& e) {
    // The tracker can accept an event without adding a record, so the counts are compared;
    // otherwise back() could record an older event a second time.
    const std::size_t recordsBefore = _pointers.Events().size();
    if (_pointers.Handle(e)) {
        if (_pointers.Events().size() > recordsBefore) {
            NotePointer(e, _pointers.Events().back());
        }
        // Routed at once, even without a new record, so that the game's list of active pointers
        // stays current.
        Route();
        return;
    }
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        HandleKey(e);
        break;
    case SDL_TEXTINPUT:
        // Appended, because several text events can arrive in one frame.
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
            // Only coming back from minimised ends the pause. Maximising a window that was never
            // minimised must not resume an app paused for another reason.
            if (_minimised) {
                _minimised = false;
                SetPaused(false);
            }
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            RefreshSizes();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            // Pausing first tells the PauseChanged listeners before the quit is requested.
            SetPaused(true);
            Application::RequestQuit();
            break;
        default:
            break;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        // Does not touch _minimised, so a pause from here is ended by a foreground event and not
        // by restoring the window.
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
