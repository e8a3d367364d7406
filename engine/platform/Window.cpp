/*
 * Creates an SDL window with a GL context and owns both until it is destroyed. Create starts the
 * shared SDL video, tries context versions in order until one works, then pins the newly loaded
 * libraries, sets vsync and reads the GL version. The other methods pass straight through to SDL
 * on the window made there. A count of users keeps video running while any window lives, so each
 * successful AcquireVideo needs exactly one ReleaseVideo.
 */
#include "engine/platform/Window.h"

#include "engine/core/Log.h"
#include "engine/platform/DriverPin.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <span>

namespace Engine::Platform {
namespace {

// SDL video is shared by every window; it stays up until the last one goes.
int g_videoUsers = 0;

// Only the first user picks the driver, because the hint is read when video starts; later windows
// join the one already running. The count rises only on success, so a failed call must not be
// followed by ReleaseVideo.
bool AcquireVideo(DisplayMode mode, std::string& error) {
    if (g_videoUsers == 0) {
        if (mode == DisplayMode::Offscreen) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("SDL video could not start: ") + SDL_GetError();
            return false;
        }
    }
    ++g_videoUsers;
    return true;
}

void ReleaseVideo() {
    if (--g_videoUsers == 0) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

} // namespace

WindowResult Window::Create(const WindowSettings& settings) {
    WindowResult result;
    if (settings.Mode == DisplayMode::Headless) {
        result.Error = "a headless run has no window";
        return result;
    }
    // Taken before video starts, so libraries loaded by SDL's video driver or by context creation
    // count as new when pinned below.
    const std::vector<std::string> librariesBefore = LoadedLibraries();
    if (!AcquireVideo(settings.Mode, result.Error)) {
        return result;
    }
    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= settings.Resizable ? static_cast<Uint32>(SDL_WINDOW_RESIZABLE) : 0u;
    flags |= settings.HighDpi ? static_cast<Uint32>(SDL_WINDOW_ALLOW_HIGHDPI) : 0u;
    flags |= settings.Fullscreen ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u;
    flags |= settings.Hidden ? static_cast<Uint32>(SDL_WINDOW_HIDDEN) : 0u;

    struct Attempt {
        int Profile;
        int Major;
        int Minor;
    };
    const Attempt all[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
    // With Gles set, last(1) keeps just the ES 3.0 entry, so desktop GL is never tried.
    const std::span<const Attempt> attempts = settings.Gles ? std::span(all).last(1) : std::span(all);
    // The constructor is private, so make_unique can't reach it.
    std::unique_ptr<Window> window(new Window());
    window->_mode = settings.Mode;
    std::string reasons;
    for (const Attempt& a : attempts) {
        // GL attributes are global to SDL and must be set before the window is created. The reset
        // keeps values from an earlier attempt or window out of this one.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.Profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.Major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.Minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        window->_window = SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED,
                                           SDL_WINDOWPOS_CENTERED, settings.Width, settings.Height, flags);
        if (window->_window == nullptr) {
            reasons += std::string(" window: ") + SDL_GetError() + ";";
            continue;
        }
        window->_context = SDL_GL_CreateContext(window->_window);
        if (window->_context != nullptr) {
            window->_gles = a.Profile == SDL_GL_CONTEXT_PROFILE_ES;
            break;
        }
        // The error text is copied before the window is destroyed, as later SDL calls may replace
        // it. The next attempt needs a fresh window, since the attributes apply at window
        // creation.
        reasons += std::string(" context: ") + SDL_GetError() + ";";
        SDL_DestroyWindow(window->_window);
        window->_window = nullptr;
    }
    if (window->_context == nullptr) {
        result.Error =
            std::string(settings.Gles ? "no GLES 3.0 context:" : "no GL 3.3 core or GLES 3.0 context:") +
            reasons;
        // The destructor releases video only when it holds a window, and here it has none, so this
        // failure path gives back its use itself.
        ReleaseVideo();
        window->_window = nullptr;
        return result;
    }
    PinLibrariesLoadedSince(librariesBefore);
    // The swap interval and glGetString below act on the current context, so this comes first.
    SDL_GL_MakeCurrent(window->_window, window->_context);
    // A refused vsync is only logged; the window is still returned.
    if (settings.VSync && SDL_GL_SetSwapInterval(1) != 0) {
        Log::Info("vsync is not available here: {}", SDL_GetError());
    } else if (!settings.VSync) {
        SDL_GL_SetSwapInterval(0);
    }
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    window->_glVersion = version != nullptr ? version : "";
    result.Created = std::move(window);
    return result;
}

// The context goes before its window, and video is released last because destroying the window
// still needs it.
Window::~Window() {
    if (_context != nullptr) {
        SDL_GL_DeleteContext(_context);
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
        ReleaseVideo();
    }
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(_window);
}

glm::ivec2 Window::Size() const {
    glm::ivec2 size(0);
    SDL_GetWindowSize(_window, &size.x, &size.y);
    return size;
}

glm::ivec2 Window::DrawableSize() const {
    glm::ivec2 size(0);
    SDL_GL_GetDrawableSize(_window, &size.x, &size.y);
    return size;
}

void Window::SetFullscreen(bool fullscreen) {
    SDL_SetWindowFullscreen(_window, fullscreen ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u);
}

int Window::RefreshRate() const {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(_window, &mode) != 0) {
        return 0;
    }
    return mode.refresh_rate;
}

std::uint32_t Window::Id() const {
    return SDL_GetWindowID(_window);
}

std::string Window::VideoDriver() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr ? driver : "";
}

} // namespace Engine::Platform
