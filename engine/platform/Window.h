#pragma once
// The SDL window and its GL context. Windowed shows a real window; Offscreen uses SDL's
// "offscreen" video driver (Mesa EGL): real GL and real pixels, no display. Headless never
// makes a Window at all: it must not touch SDL video or GL.
//
// The context asked for first is GL 3.3 core; where the driver refuses it, GLES 3.0. With
// `Gles` set only GLES 3.0 is asked for: the phone's path, run on a desktop.
#include <glm/vec2.hpp>
#include <memory>
#include <string>

struct SDL_Window;

namespace Engine::Platform {

enum class DisplayMode { Windowed, Offscreen, Headless };

struct WindowSettings {
    std::string Title = "Soul Hands";
    int Width = 540; // portrait by default, in screen points
    int Height = 960;
    bool Resizable = true;
    bool HighDpi = true;
    bool Fullscreen = false;
    bool VSync = true;
    bool Hidden = false;
    bool Gles = false; // an OpenGL ES 3.0 context or none
    DisplayMode Mode = DisplayMode::Windowed;
};

struct WindowResult;

class Window {
public:
    // Fails (null window, reason in Error) when SDL video or a GL context can't be had, or when
    // asked for Headless.
    static WindowResult Create(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void SwapBuffers();
    // Size in screen points, and of the drawable in pixels (larger on high-DPI screens).
    glm::ivec2 Size() const;
    glm::ivec2 DrawableSize() const;
    void SetFullscreen(bool fullscreen);
    // The refresh rate of the display the window is on, in Hz; 0 when the driver doesn't say.
    int RefreshRate() const;

    bool IsGles() const { return _gles; }
    const std::string& GlVersion() const { return _glVersion; }
    // SDL's video driver under the window: "x11", "wayland", "offscreen", ...
    std::string VideoDriver() const;
    DisplayMode Mode() const { return _mode; }
    SDL_Window* Native() const { return _window; }
    std::uint32_t Id() const;

private:
    Window() = default;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _gles = false;
    std::string _glVersion;
    DisplayMode _mode = DisplayMode::Windowed;
};

struct WindowResult {
    std::unique_ptr<Platform::Window> Created; // null on failure
    std::string Error;
};

} // namespace Engine::Platform
