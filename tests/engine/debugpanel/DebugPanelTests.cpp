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
#include <epoxy/gl.h>
#include <memory>

namespace {

using Engine::DebugPanel::Panel;
using Engine::Platform::EventPump;

constexpr int Width = 270;
constexpr int Height = 480;

class DebugPanelTest : public UiTest::UiFixture {
protected:
    void SetUp() override {
        TestHarness::InstallService(Panel::Install);
        Begin(Width, Height);
        _pump.SetSizes({Width, Height}, {Width, Height});
        Engine::Input::Attach(&_pump);
        // The game: a button over the whole screen.
        Engine::GameObject::Create("EventSystem", scene)->AddComponent<Engine::UI::EventSystem>();
        Engine::GameObject* o = Element("Game", nullptr, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        o->AddComponent<Engine::UI::Image>();
        _gameClicks = o->AddComponent<Engine::UI::Button>()->OnClick().Subscribe([this] { ++GameClicks; });
    }
    void TearDown() override {
        Engine::Input::Attach(nullptr);
        UiFixture::TearDown();
    }
    void Frame() {
        _pump.BeginFrame();
        for (const Engine::Platform::PointerEvent& e : Engine::Input::PointerEvents()) {
            GameSaw += e.Phase == Engine::Platform::PointerPhase::Pressed ? 1 : 0;
        }
        TestHarness::Step();
    }
    void PressF1() {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_F1;
        _pump.Inject(key);
        Frame();
    }
    // Finger down and up at a screen point (bottom-left pixels) within one frame.
    void Tap(glm::vec2 at, std::int64_t finger = 1) {
        const glm::vec2 n{at.x / Width, 1.0f - at.y / Height};
        _pump.InjectTouch(EventPump::Touch::Down, finger, n);
        _pump.InjectTouch(EventPump::Touch::Up, finger, n);
        Frame();
    }
    // Three fingers side by side around a screen point; `firstUpAlone` lifts the first finger a
    // frame before the others.
    void ThreeFingerTap(glm::vec2 at = {Width * 0.5f, Height * 0.2f}, bool firstUpAlone = false) {
        const auto finger = [&](EventPump::Touch touch, std::int64_t f) {
            const float x = at.x + 4.0f * static_cast<float>(f - 1);
            _pump.InjectTouch(touch, f, {x / Width, 1.0f - at.y / Height});
        };
        for (std::int64_t f = 1; f <= 3; ++f) {
            finger(EventPump::Touch::Down, f);
        }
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
        EXPECT_TRUE(Panel::Get().EntryRect(label, min, max)) << label;
        return (min + max) * 0.5f;
    }

    int GameClicks = 0;
    int GameSaw = 0; // presses the game's pointer readers were given

private:
    EventPump _pump;
    Engine::Subscription _gameClicks;
};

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

    Tap(entry); // down and up in one frame: the panel spreads them over two, so it clicks
    Frame();
    Frame();
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(GameClicks, 0);
    EXPECT_EQ(GameSaw, 0) << "the game never saw the touch";

    // Off the panel the game has its touches.
    const glm::vec2 below{Width * 0.5f, 10.0f};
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
    Tap(entry);
    Frame();
    EXPECT_EQ(GameClicks, 2);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(number, 4.0);

    // Three fingers on an entry close the panel without pressing it.
    Engine::Subscription again = Panel::Get().AddButton({"Test", "Press me", [&] { ++pressed; }});
    PressF1();
    Frame();
    ThreeFingerTap(CentreOf("Press me"), true);
    Frame();
    EXPECT_FALSE(Panel::Get().IsOpen());
    EXPECT_EQ(pressed, 1);
}

class DebugPanelPixels : public DebugPanelTest {
protected:
    static void SetUpTestSuite() {
        Engine::Platform::WindowSettings settings;
        settings.Mode = Engine::Platform::DisplayMode::Offscreen;
        settings.Width = Width;
        settings.Height = Height;
        settings.HighDpi = false;
        settings.VSync = false;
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
        Panel::Get().DestroyRenderer();
        s_window.reset();
    }
    void SetUp() override {
        if (!s_window) {
            GTEST_SKIP() << s_skip;
        }
        ASSERT_TRUE(s_problem.empty()) << s_problem;
        DebugPanelTest::SetUp();
    }
    void DrawFrame() {
        glViewport(0, 0, Width, Height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        Frame();
        glFinish();
    }
    static std::array<int, 3> Pixel(glm::vec2 at) {
        std::array<unsigned char, 4> p{};
        glReadPixels(static_cast<GLint>(at.x), static_cast<GLint>(at.y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                     p.data());
        return {p[0], p[1], p[2]};
    }

    static inline std::unique_ptr<Engine::Platform::Window> s_window;
    static inline std::string s_skip;
    static inline std::string s_problem;
};

TEST_F(DebugPanelPixels, TheOpenPanelDrawsOverTheFrameAndTheClosedOneDrawsNothing) {
    Engine::Subscription button = Panel::Get().AddButton({"Test", "Press me", [] {}});
    constexpr std::array<int, 3> Black{0, 0, 0};
    DrawFrame();
    EXPECT_EQ(Panel::Get().LastDrawCalls(), 0);
    PressF1();
    DrawFrame();
    EXPECT_GT(Panel::Get().LastDrawCalls(), 0);
    const glm::vec2 entry = CentreOf("Press me");
    const glm::vec2 corner = Panel::Get().WindowMin() + glm::vec2(2.0f);
    EXPECT_NE(Pixel(entry), Black) << "the button";
    EXPECT_NE(Pixel(corner), Black) << "the window's background";
    EXPECT_NE(Pixel(entry), Pixel(corner));
    EXPECT_EQ(Pixel({Width * 0.5f, 5.0f}), Black) << "below the window";

    PressF1();
    DrawFrame();
    EXPECT_EQ(Pixel(entry), Black);
}

} // namespace
