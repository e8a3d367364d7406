// The panel on the real input path (an event pump fed hand-made SDL events), over a canvas
// button standing for the game, and drawn through an offscreen GL context.
#include "engine/debugpanel/DebugPanel.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiFixture.h"

#include <SDL.h>
#include <array>
#include <cstdio>
#include <epoxy/gl.h>
#include <memory>

namespace {

using Engine::DebugPanel::Panel;
using Engine::Platform::EventPump;

// Window and drawable are both set to this size in SetUp, so one screen unit is one pixel. Taps,
// entry rectangles and pixel reads can then share coordinates without scaling.
constexpr int Width = 270;
constexpr int Height = 480;

// Helpers queue SDL events or touches on the pump. Nothing happens until a frame runs: BeginFrame
// turns the queue into input, then Step runs the engine. Two counters tell what got through to the
// game: GameSaw for raw presses, GameClicks for clicks on its button.
class DebugPanelTest : public UiTest::UiFixture {
protected:
    void SetUp() override {
        TestHarness::InstallService(Panel::Install);
        Begin(Width, Height);
        _pump.SetSizes({Width, Height}, {Width, Height});
        // Input keeps a pointer to this fixture's pump, so TearDown has to detach it before the
        // fixture and its pump are destroyed.
        Engine::Input::Attach(&_pump);
        // The game: a button over the whole screen.
        Engine::GameObject::Create("EventSystem", scene)->AddComponent<Engine::UI::EventSystem>();
        Engine::GameObject* o = Element("Game", nullptr, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        o->AddComponent<Engine::UI::Image>();
        // The handler captures this, so the subscription is held in a member and ends with the
        // fixture.
        _gameClicks = o->AddComponent<Engine::UI::Button>()->OnClick().Subscribe([this] { ++GameClicks; });
    }
    void TearDown() override {
        Engine::Input::Attach(nullptr);
        UiFixture::TearDown();
    }
    void Frame() {
        _pump.BeginFrame();
        // Read after BeginFrame and before Step, the list holds the presses a game script would
        // get in this frame. A touch the panel has taken must already be gone from it.
        for (const Engine::Platform::PointerEvent& e : Engine::Input::PointerEvents()) {
            GameSaw += e.Phase == Engine::Platform::PointerPhase::Pressed ? 1 : 0;
        }
        TestHarness::Step();
    }
    void Key(SDL_Keycode code, bool down = true) {
        // The zeroed event leaves the repeat flag at 0, so each key down counts as a fresh press.
        // That lets PressF1 be called again without a key up in between.
        SDL_Event key{};
        key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        key.key.keysym.sym = code;
        _pump.Inject(key);
    }
    void PressF1() {
        Key(SDLK_F1);
        Frame();
    }
    void Type(const char* text) {
        SDL_Event typed{};
        typed.type = SDL_TEXTINPUT;
        // SDL's text buffer is a fixed array, so longer text is cut to fit with its terminator.
        std::snprintf(typed.text.text, sizeof(typed.text.text), "%s", text);
        _pump.Inject(typed);
    }
    // Runs its own frame instead of calling Frame, because the Escape state has to be read between
    // BeginFrame and Step. Down and up go into that one frame, so no key stays held for the next
    // check.
    bool EscapeReachedTheGame() {
        Key(SDLK_ESCAPE);
        Key(SDLK_ESCAPE, false);
        _pump.BeginFrame();
        const bool reached = _pump.EscapePressed();
        TestHarness::Step();
        return reached;
    }
    // Finger down and up at a screen point (bottom-left pixels) within one frame.
    void Tap(glm::vec2 at, std::int64_t finger = 1) {
        // Touches are given as fractions of the screen with y counted from the top, so y is
        // flipped: the point (135, 120) becomes (0.5, 0.75).
        const glm::vec2 n{at.x / Width, 1.0f - at.y / Height};
        _pump.InjectTouch(EventPump::Touch::Down, finger, n);
        _pump.InjectTouch(EventPump::Touch::Up, finger, n);
        Frame();
    }
    // Three fingers side by side around a screen point; `firstUpAlone` lifts the first finger a
    // frame before the others.
    void ThreeFingerTap(glm::vec2 at = {Width * 0.5f, Height * 0.2f}, bool firstUpAlone = false) {
        const auto finger = [&](EventPump::Touch touch, std::int64_t f) {
            // The fingers land 4 pixels apart to the right of the point. With the default point
            // that is x = 135, 139 and 143, close enough to fall on one entry.
            const float x = at.x + 4.0f * static_cast<float>(f - 1);
            _pump.InjectTouch(touch, f, {x / Width, 1.0f - at.y / Height});
        };
        for (std::int64_t f = 1; f <= 3; ++f) {
            finger(EventPump::Touch::Down, f);
        }
        // The fingers come down in one frame and lift in a later one, so the gesture is seen held
        // before it ends.
        Frame();
        for (std::int64_t f = 1; f <= 3; ++f) {
            finger(EventPump::Touch::Up, f);
            if (f == 1 && firstUpAlone) {
                Frame();
            }
        }
        Frame();
    }
    static glm::vec2 CentreOf(std::string_view label) {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        // EXPECT is used because ASSERT can't return from a function with a value. A missing label
        // fails the test, but the caller goes on with whatever the rectangle holds.
        EXPECT_TRUE(Panel::Get().EntryRect(label, min, max)) << label;
        return (min + max) * 0.5f;
    }

    EventPump& Pump() { return _pump; }

    int GameClicks = 0;
    int GameSaw = 0; // presses the game's pointer readers were given

private:
    EventPump _pump;
    Engine::Subscription _gameClicks;
};

// Follows one edit through the panel: a tap focuses the field, Escape drops the edit, and a second
// edit ends with Return. The getter and setter share one variable, so the committed value can be
// read straight from it.
TEST_F(DebugPanelTest, ANumberFieldTakesTypedTextKeptInRangeAndKeepsTheKeysWhileEdited) {
    double number = 4.0;
    Engine::Subscription field = Panel::Get().AddNumber(
        {"Test", "Number", 0.0, 10.0, 1.0, [&] { return number; }, [&](double v) { number = v; }});
    PressF1();
    // The window needs a frame to measure itself before its entry rectangles can be tapped.
    Frame();
    EXPECT_TRUE(EscapeReachedTheGame()) << "no field edited yet";
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    ASSERT_TRUE(Panel::Get().EntryRect("Number", min, max));
    Tap({min.x + 5.0f, (min.y + max.y) * 0.5f}); // the text box, left of the -/+ buttons
    // The panel spreads a tap over two frames, so the field is being edited only some frames after
    // the tap itself.
    Frame();
    Frame();
    EXPECT_TRUE(Panel::Get().WantsKeys());
    EXPECT_FALSE(EscapeReachedTheGame()) << "Escape is the field's while it is edited";
    // Escape dropped the edit; click in again and type a number past the range.
    Tap({min.x + 5.0f, (min.y + max.y) * 0.5f});
    Frame();
    Frame();
    // 37 lies above the field's upper bound of 10, so Return must hand 10 to the setter rather
    // than the typed number.
    Type("37");
    Frame();
    Key(SDLK_RETURN);
    Frame();
    Key(SDLK_RETURN, false);
    Frame();
    EXPECT_EQ(number, 10.0);
    // The game's button lies under the whole panel, so a tap leaking through either edit would
    // have counted here.
    EXPECT_EQ(GameClicks, 0);
}

// Both gestures switch the same open state, so each is tried twice: once to open and once to
// close.
TEST_F(DebugPanelTest, F1AndAThreeFingerTapOpenAndCloseIt) {
    Frame();
    EXPECT_FALSE(Panel::Get().IsOpen());
    PressF1();
    EXPECT_TRUE(Panel::Get().IsOpen());
    PressF1();
    EXPECT_FALSE(Panel::Get().IsOpen());
    ThreeFingerTap();
    EXPECT_TRUE(Panel::Get().IsOpen());
    ThreeFingerTap();
    EXPECT_FALSE(Panel::Get().IsOpen());
}

TEST_F(DebugPanelTest, TheWindowStaysInsideTheSafeArea) {
    Engine::Subscription button = Panel::Get().AddButton({"Test", "Press me", [] {}});
    // The rectangle is x, y, width, height from the bottom left: x runs from 10 to 260 and y from
    // 20 to 420, leaving 60 of the 480 pixels free above. The bounds below come from these sums.
    Engine::Platform::Screen::SetSafeArea({10.0f, 20.0f, 250.0f, 400.0f}); // a notch on top
    PressF1();
    Frame();
    EXPECT_GE(Panel::Get().WindowMin().x, 10.0f);
    EXPECT_LE(Panel::Get().WindowMax().x, 260.0f);
    EXPECT_LE(Panel::Get().WindowMax().y, 420.0f);
    // Being inside the area isn't enough: the window's top must also lie within 40 pixels of the
    // area's upper edge.
    EXPECT_GT(Panel::Get().WindowMax().y, 380.0f) << "at the top";
    EXPECT_GT(Panel::Get().WindowMin().y, 20.0f);
}

TEST_F(DebugPanelTest, AnOpenPanelKeepsTouchesOnItFromTheGameAndRunsItsEntries) {
    int pressed = 0;
    double number = 4.0;
    Engine::Subscription button = Panel::Get().AddButton({"Test", "Press me", [&] { ++pressed; }});
    Engine::Subscription field = Panel::Get().AddNumber(
        {"Test", "Number", 0.0, 10.0, 1.0, [&] { return number; }, [&](double v) { number = v; }});
    PressF1();
    Frame(); // the window measures itself in its first frame
    const glm::vec2 entry = CentreOf("Press me");
    ASSERT_TRUE(Panel::Get().WindowContains(entry));

    // A touch cancelled by a pause clicks nothing.
    const glm::vec2 n{entry.x / Width, 1.0f - entry.y / Height};
    // Finger 5 goes down and is never lifted by the test, so the pause is what ends the touch.
    Pump().InjectTouch(EventPump::Touch::Down, 5, n);
    Frame();
    for (const Uint8 change : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}) {
        SDL_Event window{};
        window.type = SDL_WINDOWEVENT;
        window.window.event = change;
        Pump().Inject(window);
        Frame();
    }
    // A click can show up a frame late because the panel spreads its input, so one more frame runs
    // before the count is checked.
    Frame();
    EXPECT_EQ(pressed, 0);

    Tap(entry); // down and up in one frame: the panel spreads them over two, so it clicks
    Frame();
    Frame();
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(GameClicks, 0);
    EXPECT_EQ(GameSaw, 0) << "the game never saw the touch";

    // Off the panel the game has its touches.
    const glm::vec2 below{Width * 0.5f, 10.0f};
    // An ASSERT, since the counts after the tap mean nothing if the window reaches down to y = 10.
    ASSERT_FALSE(Panel::Get().WindowContains(below));
    Tap(below);
    Frame();
    EXPECT_EQ(GameClicks, 1);
    EXPECT_EQ(pressed, 1);

    // A removed entry goes; closed, the panel takes nothing.
    button.Dispose();
    Frame();
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    EXPECT_FALSE(Panel::Get().EntryRect("Press me", min, max));
    EXPECT_TRUE(Panel::Get().EntryRect("Number", min, max));
    PressF1();
    // The same spot that was the panel's while it was open. Closed, it lets the tap fall through
    // to the game's button, which makes two game clicks in all.
    Tap(entry);
    Frame();
    EXPECT_EQ(GameClicks, 2);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(number, 4.0);

    // Three fingers on an entry close the panel without pressing it.
    Engine::Subscription again = Panel::Get().AddButton({"Test", "Press me", [&] { ++pressed; }});
    PressF1();
    Frame();
    // The first finger lifts a frame early, which on its own would look like a plain click on the
    // entry. The panel must hold that click back until it knows whether the gesture is a
    // three-finger tap.
    ThreeFingerTap(CentreOf("Press me"), true);
    Frame();
    EXPECT_FALSE(Panel::Get().IsOpen());
    EXPECT_EQ(pressed, 1);
}

// Drawn through desktop GL, and through GLES 3.0 as on a phone.
template <bool Gles>
class PanelPixels : public DebugPanelTest {
protected:
    // Makes one window and renderer for the whole suite. Failures are kept as text for SetUp to
    // report on each test: no GL context skips the test, while a renderer that can't be created on
    // a working context fails it.
    static void SetUpTestSuite() {
        Engine::Platform::WindowSettings settings;
        settings.Mode = Engine::Platform::DisplayMode::Offscreen;
        settings.Width = Width;
        settings.Height = Height;
        settings.HighDpi = false;
        settings.VSync = false;
        settings.Gles = Gles;
        auto created = Engine::Platform::Window::Create(settings);
        if (!created.Created) {
            s_skip = "no GL context can be created here: " + created.Error;
            return;
        }
        s_window = std::move(created.Created);
        std::string error;
        if (!Panel::Get().CreateRenderer(error)) {
            s_problem = "debug panel renderer: " + error;
        }
    }
    static void TearDownTestSuite() {
        // The renderer goes first, while the window's GL context still exists to release its
        // objects in.
        Panel::Get().DestroyRenderer();
        s_window.reset();
    }
    void SetUp() override {
        // Both the skip and the ASSERT return from here, so the base fixture is set up only with a
        // window and a working renderer.
        if (!s_window) {
            GTEST_SKIP() << s_skip;
        }
        ASSERT_TRUE(s_problem.empty()) << s_problem;
        DebugPanelTest::SetUp();
    }
    void DrawFrame() {
        glViewport(0, 0, Width, Height);
        // The clear comes before Frame because the panel draws during it. Any pixel that isn't
        // black afterwards was drawn in that frame.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        Frame();
        glFinish();
    }
    static std::array<int, 3> Pixel(glm::vec2 at) {
        std::array<unsigned char, 4> p{};
        // GL counts rows from the bottom, as the panel's coordinates do, so no flip is needed.
        // RGBA bytes are a format both desktop GL and GLES can read back; alpha is then dropped.
        glReadPixels(static_cast<GLint>(at.x), static_cast<GLint>(at.y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                     p.data());
        return {p[0], p[1], p[2]};
    }

    // The open panel draws its window and entries over the frame; closed, it draws nothing.
    void CheckDrawing() {
        Engine::Subscription button = Panel::Get().AddButton({"Test", "Press me", [] {}});
        constexpr std::array<int, 3> Black{0, 0, 0};
        DrawFrame();
        EXPECT_EQ(Panel::Get().LastDrawCalls(), 0);
        PressF1();
        // PressF1 has already run one frame, in which the window measured itself. This second one
        // starts from a cleared screen and draws it laid out.
        DrawFrame();
        EXPECT_GT(Panel::Get().LastDrawCalls(), 0);
        const glm::vec2 entry = CentreOf("Press me");
        // Two pixels in from the window's lower left corner, where only its background should
        // show.
        const glm::vec2 corner = Panel::Get().WindowMin() + glm::vec2(2.0f);
        EXPECT_NE(Pixel(entry), Black) << "the button";
        EXPECT_NE(Pixel(corner), Black) << "the window's background";
        // Two colours that are not black but equal would mean the background was drawn without the
        // button.
        EXPECT_NE(Pixel(entry), Pixel(corner));
        EXPECT_EQ(Pixel({Width * 0.5f, 5.0f}), Black) << "below the window";

        PressF1();
        DrawFrame();
        EXPECT_EQ(Pixel(entry), Black);
    }

    // Statics of a class template exist once per instantiation, so the desktop GL and GLES suites
    // each have their own window and messages.
    static inline std::unique_ptr<Engine::Platform::Window> s_window;
    static inline std::string s_skip;
    static inline std::string s_problem;
};

using DebugPanelPixels = PanelPixels<false>;
using DebugPanelGlesPixels = PanelPixels<true>;

TEST_F(DebugPanelPixels, TheOpenPanelDrawsOverTheFrameAndTheClosedOneDrawsNothing) {
    CheckDrawing();
}

TEST_F(DebugPanelGlesPixels, TheOpenPanelDrawsOverTheFrameAndTheClosedOneDrawsNothing) {
    CheckDrawing();
}

} // namespace
