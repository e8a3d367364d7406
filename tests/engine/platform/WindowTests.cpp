#include "engine/platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace Engine::Platform;

TEST(Window, HeadlessNeverStartsVideo) {
    WindowSettings settings;
    settings.Mode = DisplayMode::Headless;
    const WindowResult r = Window::Create(settings);
    EXPECT_EQ(r.Created, nullptr);
    EXPECT_FALSE(r.Error.empty());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST(Window, OffscreenGivesAPortraitGlContext) {
    WindowSettings settings;
    settings.Mode = DisplayMode::Offscreen;
    settings.VSync = false;
#if defined(__SANITIZE_ADDRESS__)
    // Mesa's EGL start-up keeps a few bytes in a driver unloaded at exit, which the leak report
    // can't attribute to a library for the suppression file.
    __lsan::ScopedDisabler systemStartup;
#endif
    const WindowResult r = Window::Create(settings);
    if (!r.Created) {
        GTEST_SKIP() << "no GL context can be created here: " << r.Error;
    }
    EXPECT_EQ(r.Created->Size(), glm::ivec2(540, 960));
    EXPECT_GE(r.Created->DrawableSize().y, 960);
    EXPECT_FALSE(r.Created->GlVersion().empty());
}
