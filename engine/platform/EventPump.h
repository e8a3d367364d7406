#pragma once
// Drains SDL's event queue once per frame, first thing in the frame:
// - mouse and touch become PointerEvents (see Pointer.h for the screen convention and ids);
// - window focus goes to Application::FocusChanged; minimising, the mobile background events and
//   closing go to Application::PauseChanged, each change published once;
// - closing the window (or SDL_QUIT) publishes a pause first, then Application::RequestQuit;
// - Escape and F1 raise flags for the frame: Escape is the game's pause key, F1 toggles the
//   debug panel. The loop decides what they do;
// - editing keys and typed text are kept for the frame for an overlay's text fields.
// A pause or a loss of focus cancels held pointers so none stays pressed while away.
//
// An overlay (Input::SetOverlay) may claim pointers: one that goes down where the overlay says
// it claims is left out of PointerEvents() and ActivePointers() until it lifts, and Escape is
// not reported while the overlay claims keys. AllPointerEvents() keeps every record.
//
// Every frame it also lists what reached the game from the player as InputEvents (a pointer
// event that made a record, the two keys, focus and pause changes), which a recording keeps;
// a replay turns off the player's own input and injects the recorded events instead.
#include "engine/platform/InputEvent.h"
#include "engine/platform/Keys.h"
#include "engine/platform/Pointer.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

union SDL_Event;

namespace Engine::Platform {

class Window;

class EventPump {
public:
    // `window` may be null (tests); it gives the sizes for pointer positions.
    explicit EventPump(const Window* window = nullptr);
    ~EventPump(); // out of line: SDL_Event is complete only there
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    // Clears last frame's records and flags, then handles every queued SDL event.
    void Poll();
    // Handles one event as Poll would; what tests call with hand-made events.
    void Handle(const SDL_Event& event);
    // Queues a made-up event (the autoplay bot's fingers) for the next Poll or BeginFrame, which
    // handles it after SDL's own, so the frame's readers see it exactly as a real touch.
    void Inject(const SDL_Event& event);
    enum class Touch { Down, Motion, Up };
    // Injects an SDL finger event: `normalized` is SDL's, [0, 1] with the origin at the top left.
    void InjectTouch(Touch touch, std::int64_t fingerId, glm::vec2 normalized);
    // Injects the SDL event that makes `input` again: the mouse in this window's points, a finger
    // under an id of its own per pointer, the key, the focus or pause change.
    void InjectInput(const InputEvent& input);
    void BeginFrame();
    // Off: Poll drops the player's own input (mouse, touch, keys, focus, minimising, going to the
    // background) and keeps closing and resizing; injected events still count. On by default.
    void SetDeviceInput(bool on) { _deviceInput = on; }

    // Valid until the next Poll or BeginFrame. The game's records: claimed pointers left out.
    std::span<const PointerEvent> PointerEvents() const { return _gameEvents; }
    std::span<const ActivePointer> ActivePointers() const { return _gameActive; }
    // Every record, claimed or not: what an overlay reads.
    std::span<const PointerEvent> AllPointerEvents() const { return _pointers.Events(); }
    std::span<const KeyEvent> KeyEvents() const { return _keys; }
    std::string_view TextInput() const { return _text; }
    bool EscapePressed() const { return _escape && !_keysClaimed; }
    bool DebugPanelToggled() const { return _debugToggle; }
    // What reached the game this frame, in the order handled; valid until the next Poll or
    // BeginFrame. Cancelled pointers are not listed: the focus or pause change that cancelled them is.
    std::span<const InputEvent> InputEvents() const { return _input; }

    bool IsPaused() const { return _paused; }
    bool HasFocus() const { return _focused; }

    // For headless runs and tests: the size pointer positions map to.
    void SetSizes(glm::ivec2 windowPoints, glm::ivec2 drawablePixels);
    glm::ivec2 WindowSize() const { return _windowPoints; }
    glm::ivec2 DrawableSize() const { return _drawable; }

private:
    void HandleInjected();
    void ClearFrame();
    void HandleKey(const SDL_Event& event);
    // Sorts the records made since the last call into the game's and the overlay's.
    void Route();
    void NotePointer(const SDL_Event& event, const PointerEvent& made);
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    void RefreshSizes();

    const Window* _window;
    PointerTracker _pointers;
    std::vector<SDL_Event> _injected;
    std::vector<PointerEvent> _gameEvents;
    std::vector<ActivePointer> _gameActive;
    std::size_t _routed = 0;
    std::array<bool, PointerTracker::MaxFingers + 1> _claimed{}; // by id + 1: the mouse is -1
    std::vector<KeyEvent> _keys;
    std::string _text;
    bool _keysClaimed = false;
    std::vector<InputEvent> _input;
    glm::ivec2 _windowPoints{540, 960}; // the pointer tracker's defaults
    glm::ivec2 _drawable{540, 960};
    bool _deviceInput = true;
    bool _escape = false;
    bool _debugToggle = false;
    bool _paused = false;
    bool _focused = true;
    bool _minimised = false;
};

} // namespace Engine::Platform
