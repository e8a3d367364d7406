/*
 * Creates real windows in headless and offscreen mode and checks what SDL and the GL driver leave
 * behind. Window::Create returns a window or an error text; where no GL context is possible the
 * offscreen tests skip instead of failing.
 */
#include "engine/platform/DriverPin.h"
#include "engine/platform/Window.h"

#include <SDL.h>
#include <algorithm>
#include <gtest/gtest.h>

using namespace Engine::Platform;

TEST(Window, HeadlessNeverStartsVideo) {
    WindowSettings settings;
    settings.Mode = DisplayMode::Headless;
    const WindowResult r = Window::Create(settings);
    EXPECT_EQ(r.Created, nullptr);
    EXPECT_FALSE(r.Error.empty());
    // The refusal must come before SDL video is started, not after.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST(Window, OffscreenGivesAPortraitGlContext) {
    WindowSettings settings;
    settings.Mode = DisplayMode::Offscreen;
    settings.VSync = false;
    const WindowResult r = Window::Create(settings);
    if (!r.Created) {
        GTEST_SKIP() << "no GL context can be created here: " << r.Error;
    }
    EXPECT_EQ(r.Created->Size(), glm::ivec2(540, 960));
    // A high-DPI display can have more pixels than points, so this is a lower bound.
    EXPECT_GE(r.Created->DrawableSize().y, 960);
    EXPECT_FALSE(r.Created->GlVersion().empty());
}

// The driver's start-up allocations must stay reachable for the leak checker, so whatever context
// creation loaded is still loaded once the window and SDL video are gone.
TEST(Window, LibrariesLoadedForTheContextOutliveTheWindow) {
    const std::vector<std::string> before = LoadedLibraries();
    WindowSettings settings;
    settings.Mode = DisplayMode::Offscreen;
    settings.VSync = false;
    WindowResult r = Window::Create(settings);
    if (!r.Created) {
        GTEST_SKIP() << "no GL context can be created here: " << r.Error;
    }
    const std::vector<std::string> during = LoadedLibraries();
    // Destroying the window also shuts SDL video down, as the next check confirms; only then is
    // the library list worth comparing.
    r.Created.reset();
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    const std::vector<std::string> after = LoadedLibraries();
    for (const std::string& name : during) {
        if (std::find(before.begin(), before.end(), name) == before.end()) {
            EXPECT_NE(std::find(after.begin(), after.end(), name), after.end()) << name << " was unloaded";
        }
    }
}
