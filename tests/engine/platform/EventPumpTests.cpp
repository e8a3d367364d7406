/*
 * Feeds hand-made SDL events to an EventPump and checks what comes out on two sides: focus, pause
 * and quit through Application, and pointers and key flags on the pump itself. The quit request is
 * process-wide state, so the tests reset it before they start.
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
    std::string Log;
    // Letters are appended as signals arrive, so one string comparison checks their number and
    // their order.
    Subscription Focus = Application::FocusChanged().Subscribe([this](bool f) { Log += f ? "F+" : "F-"; });
    Subscription Pause = Application::PauseChanged().Subscribe([this](bool p) {
        Log += p ? "P+" : "P-";
        // Marks a pause signal that comes when quitting was already requested. A plain "P+" in the
        // closing test therefore proves that listeners hear the pause first.
        if (Application::QuitRequested()) {
            Log += "(after quit)";
        }
    });
};

} // namespace

// Repeated states add nothing to the log: the second focus loss is silent, and so is entering the
// background while minimized.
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
    EXPECT_EQ(r.Log, "F-P+P-F+P+P-");
    EXPECT_FALSE(Application::QuitRequested());
}

TEST(EventPump, ClosingPausesThenQuits) {
    // The second value stands for the window's close button, which must have the same effect as
    // SDL_QUIT.
    for (Uint32 close : {static_cast<Uint32>(SDL_QUIT), static_cast<Uint32>(SDL_WINDOWEVENT)}) {
        Application::ResetQuit();
        EventPump pump;
        Recorder r;
        pump.Handle(close == SDL_QUIT ? Plain(SDL_QUIT) : WindowEvent(SDL_WINDOWEVENT_CLOSE));
        EXPECT_EQ(r.Log, "P+");
        EXPECT_TRUE(Application::QuitRequested());
        EXPECT_TRUE(pump.IsPaused());
    }
    // Clears the request left by the last round, which would otherwise outlive this test.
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
    // The press is still in this frame's list, so the cancel is the second entry.
    ASSERT_EQ(pump.PointerEvents().size(), 2u);
    EXPECT_EQ(pump.PointerEvents()[1].Phase, PointerPhase::Cancelled);

    pump.Handle(Key(SDLK_ESCAPE));
    pump.Handle(Key(SDLK_F1, 1)); // a held key repeating is not a new toggle
    EXPECT_TRUE(pump.EscapePressed());
    EXPECT_FALSE(pump.DebugPanelToggled());
    pump.Handle(Key(SDLK_F1));
    EXPECT_TRUE(pump.DebugPanelToggled());
    // Key flags and pointer events last for one frame; starting the next one clears them.
    pump.BeginFrame();
    EXPECT_FALSE(pump.EscapePressed());
    EXPECT_FALSE(pump.DebugPanelToggled());
    EXPECT_TRUE(pump.PointerEvents().empty());
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED));
}
