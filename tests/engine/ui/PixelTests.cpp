// The canvas drawn through the offscreen GL context, checked by probing pixels.
#include "engine/platform/Window.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/internal/UiRenderer.h"
#include "tests/engine/ui/UiFixture.h"

#include <array>
#include <epoxy/gl.h>
#include <memory>

using namespace Engine::UI;

namespace {

// Opens one offscreen window and canvas renderer for the whole suite, then gives each test a fresh
// world with a small canvas. A test adds elements, calls Draw to clear and render a frame, and
// reads the result back with Pixel or glReadPixels. The window is shared state, so its GL context
// must outlive the renderer. When setup stops early, the reason is kept in s_skip for SetUp to
// report.
constexpr int Width = 108;
constexpr int Height = 192;

class CanvasPixels : public UiTest::UiFixture {
protected:
    // The two failures leave different traces. Without a window, s_window stays null and the tests
    // are skipped. With a window but no renderer, SetUp fails the tests, because the machine could
    // provide a context and the canvas could not use it.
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
        if (!CanvasSystem::Get().CreateRenderer(error)) {
            s_skip = "canvas renderer: " + error;
        }
    }
    // The renderer goes before the window, while the GL context it was created in still exists.
    static void TearDownTestSuite() {
        CanvasSystem::Get().DestroyRenderer();
        s_window.reset();
    }
    // Replaces the base SetUp rather than extending it, so Begin runs once, with the window's own
    // size instead of 1080 by 1920.
    void SetUp() override {
        if (CanvasSystem::Get().Renderer() == nullptr) {
            if (s_window) {
                FAIL() << s_skip;
            }
            GTEST_SKIP() << s_skip;
        }
        Begin(Width, Height); // a tenth of the reference: scale 0.1
    }
    void Draw() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        CanvasSystem::Get().RenderFrame();
        glFinish();
    }
    // GL counts rows from the bottom, so a small y is low on the canvas, the same direction in
    // which the anchors grow.
    static std::array<int, 4> Pixel(int x, int y) {
        std::array<unsigned char, 4> p{};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return {p[0], p[1], p[2], p[3]};
    }

    static inline std::unique_ptr<Engine::Platform::Window> s_window;
    static inline std::string s_skip;
};

TEST_F(CanvasPixels, ImageColourAndGroupFade) {
    // Left half red, a green square on top of it in the lower-left quarter.
    Engine::GameObject* red = Element("Red", nullptr, {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    red->AddComponent<Image>()->SetColor({1, 0, 0, 1});
    Engine::GameObject* green = Element("Green", nullptr, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 300}});
    green->AddComponent<Image>()->SetColor({0, 1, 0, 1});
    Draw();
    // At scale 0.1 the green square covers 30 by 30 pixels from the lower-left corner and red
    // covers x below 54. So (40, 150) is red only, (10, 10) is green over red, and (90, 150) shows
    // the black clear colour.
    EXPECT_EQ(Pixel(40, 150), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(10, 10), (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(90, 150), (std::array<int, 4>{0, 0, 0, 255}));

    red->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Draw();
    // Half of 255 over black is 127.5, and the tolerance leaves room for rounding in the blend.
    EXPECT_NEAR(Pixel(40, 150)[0], 128, 2);
}

TEST_F(CanvasPixels, TextDrawsGlyphsInsideItsRectangleOnly) {
    Engine::GameObject* label =
        Element("Label", nullptr, {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 400}});
    auto* text = label->AddComponent<Text>();
    text->SetText("8888");
    text->SetFontSize(300);
    text->SetColor({1, 1, 1, 1});
    Draw();
    std::array<unsigned char, Width * Height * 4> pixels{};
    glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int lit = 0, litOutside = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            // White text on black has equal channels, so red alone is enough. The threshold leaves
            // out the faint edge pixels of the glyphs.
            if (pixels[static_cast<std::size_t>((y * Width + x) * 4)] > 128) {
                ++lit;
                litOutside += (y < 76 || y > 116) ? 1 : 0; // the rectangle is rows 76..116
            }
        }
    }
    EXPECT_GT(lit, 150);
    EXPECT_EQ(litOutside, 0);
}

} // namespace
