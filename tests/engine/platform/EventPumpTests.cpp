/*
 * Feeds made-up SDL events to an EventPump and checks what comes out: focus and pause signals,
 * pointer records, key flags and the quit request. The tests pass events straight to Handle,
 * except one that goes through SDL's queue and Poll. The quit request belongs to the process-wide
 * Application, so each test resets it before making a pump, and a Recorder has to exist before the
 * events it should hear. Flags and records that Handle makes are gone after BeginFrame, so they
 * are read before it.
 */
#include "engine/core/Application.h"
#include "engine/platform/EventPump.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>

using namespace Engine;
using namespace Engine::Platform;

namespace {

SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // SDL stores the window sub-event in a Uint8, so the enum is narrowed by hand. The outer type
    // has to be SDL_WINDOWEVENT for this union member to be the one that counts.
    e.window.event = static_cast<Uint8>(id);
    return e;
}

SDL_Event Plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

// Records the application's focus, pause and quit signals in order.
struct Recorder {
    // Declared before the subscriptions, so the string exists before a handler can append to it
    // and is destroyed after them. The handlers hold this, so they write to the Recorder they were
    // made in, not to a copy of it.
    std::string Log;
    Subscription Focus = Application::FocusChanged().Subscribe([this](bool f) { Log += f ? "F+" : "F-"; });
    Subscription Pause = Application::PauseChanged().Subscribe([this](bool p) {
        Log += p ? "P+" : "P-";
        // Looks at the quit flag while the pause signal is being delivered, so a quit requested
        // too early leaves a mark in the log.
        if (Application::QuitRequested()) {
            Log += "(after quit)";
        }
    });
};

} // namespace

TEST(EventPump, FocusAndPauseArePublishedOncePerChange) {
    Application::ResetQuit();
    EventPump pump;
    Recorder r;
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    pump.Handle(Plain(SDL_APP_WILLENTERBACKGROUND)); // already paused
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    pump.Handle(Plain(SDL_APP_DIDENTERBACKGROUND));
    pump.Handle(Plain(SDL_APP_DIDENTERFOREGROUND));
    // The second focus loss and the background event after the minimize add nothing, because the
    // state they report already holds. Eight events therefore leave six entries.
    EXPECT_EQ(r.Log, "F-P+P-F+P+P-");
    EXPECT_FALSE(Application::QuitRequested());
}

TEST(EventPump, ClosingPausesThenQuits) {
    // Two ways to close: the quit event itself, and SDL_WINDOWEVENT standing for a close of the
    // window.
    for (Uint32 close : {static_cast<Uint32>(SDL_QUIT), static_cast<Uint32>(SDL_WINDOWEVENT)}) {
        Application::ResetQuit();
        EventPump pump;
        Recorder r;
        pump.Handle(close == SDL_QUIT ? Plain(SDL_QUIT) : WindowEvent(SDL_WINDOWEVENT_CLOSE));
        // An exact match also proves the order: had quit been requested before the pause was
        // published, the log would read "P+(after quit)".
        EXPECT_EQ(r.Log, "P+");
        EXPECT_TRUE(Application::QuitRequested());
        EXPECT_TRUE(pump.IsPaused());
    }
    // The quit request would otherwise outlive this test and be seen by the next one in the
    // process.
    Application::ResetQuit();
}

TEST(EventPump, PauseCancelsHeldPointersAndKeysRaiseFrameFlags) {
    Application::ResetQuit();
    EventPump pump;
    pump.SetSizes({100, 100}, {100, 100});
    SDL_Event down{};
    down.type = SDL_FINGERDOWN;
    down.tfinger.fingerId = 3;
    down.tfinger.x = 0.5f;
    down.tfinger.y = 0.5f;
    pump.Handle(down);
    ASSERT_EQ(pump.ActivePointers().size(), 1u);
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(pump.ActivePointers().empty());
    // The press and its cancellation: minimizing adds a record for the held finger as well as
    // dropping it from the active ones, so a listener can tell that the touch ended.
    ASSERT_EQ(pump.PointerEvents().size(), 2u);
    EXPECT_EQ(pump.PointerEvents()[1].Phase, PointerPhase::Cancelled);

    pump.Handle(Key(SDLK_ESCAPE));
    pump.Handle(Key(SDLK_F1, 1)); // a held key repeating is not a new toggle
    EXPECT_TRUE(pump.EscapePressed());
    EXPECT_FALSE(pump.DebugPanelToggled());
    pump.Handle(Key(SDLK_F1));
    EXPECT_TRUE(pump.DebugPanelToggled());
    pump.BeginFrame();
    EXPECT_FALSE(pump.EscapePressed());
    EXPECT_FALSE(pump.DebugPanelToggled());
    EXPECT_TRUE(pump.PointerEvents().empty());
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED));
}

namespace {

SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // Motion and button events are separate members of the SDL_Event union, so the coordinates
    // must go into the one that the type selects.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    // SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse's whole
    // window points.
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

} // namespace

// What one pump lists, injected into another, makes the same pointer records and flags there: the
// path a replay takes. Window points differ from pixels, so the mouse's scale is exercised too.
TEST(EventPump, ListedInputInjectedElsewhereMakesTheSameRecords) {
    Application::ResetQuit();
    EventPump played;
    // The drawable is twice the window in each direction, so the mouse press at point (100, 200)
    // falls on pixel (200, 400).
    played.SetSizes({270, 480}, {540, 960});
    const std::vector<SDL_Event> session = {
        Mouse(SDL_MOUSEMOTION, 5, 5), // no button held: reaches nothing, listed nowhere
        Mouse(SDL_MOUSEBUTTONDOWN, 100, 200),
        Mouse(SDL_MOUSEMOTION, 113, 187),
        Finger(SDL_FINGERDOWN, 55, 0.25f, 0.5f),
        Finger(SDL_FINGERDOWN, 56, 0.9f, 0.1f),
        Finger(SDL_FINGERMOTION, 55, 0.3f, 0.45f),
        Finger(SDL_FINGERUP, 55, 0.31f, 0.44f),
        Key(SDLK_ESCAPE),
        Key(SDLK_F1),
        WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), // cancels the mouse and finger 56
        WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
        Finger(SDL_FINGERDOWN, 57, 0.6f, 0.6f),
        WindowEvent(SDL_WINDOWEVENT_MINIMIZED),
        WindowEvent(SDL_WINDOWEVENT_RESTORED),
        Mouse(SDL_MOUSEBUTTONDOWN, 269, 479),
        Mouse(SDL_MOUSEBUTTONUP, 0, 0),
    };
    for (const SDL_Event& e : session) {
        played.Handle(e);
    }
    // Copied out, so the list doesn't depend on what the pump does with its own later.
    const std::vector<InputEvent> listed(played.InputEvents().begin(), played.InputEvents().end());
    // Sixteen events less the first motion. The focus loss and the minimize count once each: the
    // cancels they cause are not listed, since injecting the cause makes them again.
    ASSERT_EQ(listed.size(), 15u);
    EXPECT_EQ(listed.front().Kind, InputKind::PointerDown);
    EXPECT_EQ(listed.front().Pointer, -1);

    // Made only after the first pump has run its session, so the log holds the second pump's
    // signals alone.
    Recorder heard;
    EventPump replayed;
    replayed.SetSizes({270, 480}, {540, 960});
    replayed.SetDeviceInput(false);
    for (const InputEvent& input : listed) {
        replayed.InjectInput(input);
    }
    // Injected input has to show up in the frame that this call starts, even though the same call
    // clears what Handle left behind.
    replayed.BeginFrame();
    EXPECT_EQ(heard.Log, "F-F+P+P-");
    EXPECT_TRUE(replayed.EscapePressed());
    EXPECT_TRUE(replayed.DebugPanelToggled());
    // Injected input is listed again in the same order, so a replay can itself be recorded.
    EXPECT_EQ(std::vector<InputEvent>(replayed.InputEvents().begin(), replayed.InputEvents().end()), listed);
    ASSERT_EQ(replayed.PointerEvents().size(), played.PointerEvents().size());
    for (std::size_t i = 0; i < played.PointerEvents().size(); ++i) {
        const PointerEvent& want = played.PointerEvents()[i];
        const PointerEvent& got = replayed.PointerEvents()[i];
        EXPECT_EQ(got.Id, want.Id) << i;
        EXPECT_EQ(got.Phase, want.Phase) << i;
        EXPECT_EQ(got.Position, want.Position) << i;
        EXPECT_EQ(got.PressPosition, want.PressPosition) << i;
    }
    played.BeginFrame();
    EXPECT_TRUE(played.InputEvents().empty());
}

TEST(EventPump, WithoutDeviceInputPollKeepsOnlyClosing) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    Application::ResetQuit();
    EventPump pump;
    pump.SetDeviceInput(false);
    // A copy for each turn, because SDL_PushEvent takes a pointer to non-const and the list's
    // elements are const. SDL copies the event into its queue and returns 1 when it was added.
    for (SDL_Event e :
         {Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), Key(SDLK_ESCAPE),
          WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), Plain(SDL_APP_DIDENTERBACKGROUND), Plain(SDL_QUIT)}) {
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    pump.Poll();
    EXPECT_TRUE(pump.PointerEvents().empty());
    EXPECT_FALSE(pump.EscapePressed());
    EXPECT_TRUE(pump.HasFocus());
    EXPECT_TRUE(Application::QuitRequested()); // closing still closes
    Application::ResetQuit();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
