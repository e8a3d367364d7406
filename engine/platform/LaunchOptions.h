#pragma once
// The platform's command-line options. Options it does not know are kept, in order, for the app.
//   --headless            no window, no GL, fixed frame delta (see --delta)
//   --offscreen           real GL without a display (SDL's offscreen driver)
//   --fullscreen          windowed mode fills the screen
//   --screenshot FILE     write frame N (see --frames) as a PNG, then quit
//   --frames N            run N frames, then quit (with --screenshot: 1 when not given)
//   --data-dir DIR        the persistent data path instead of SDL's preference path
//   --delta SECONDS       every frame steps game time by exactly this, in every mode
//   --fps N               the cap of real-time frames (the display's refresh rate by default)
//   --size WxH            the window (or the headless screen) in points, 540x960 by default
#include "engine/platform/Window.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Platform {

struct LaunchOptions {
    DisplayMode Mode = DisplayMode::Windowed;
    bool Fullscreen = false;
    std::string ScreenshotPath;
    int Frames = 0; // 0: until quit
    std::string DataDir;
    float Delta = 0.0f; // --delta; 0 when not given
    int Fps = 0;        // --fps; 0 when not given
    int Width = 0;      // --size; 0 when not given
    int Height = 0;
    std::vector<std::string> Rest;

    static constexpr float DefaultFixedDelta = 1.0f / 60.0f;

    // Frames count from 1; frame N is the last one run.
    bool IsLastFrame(long frame) const { return Frames > 0 && frame >= Frames; }
    bool WantsScreenshot() const { return !ScreenshotPath.empty(); }
    // The game time every frame steps: --delta when given, else 1/60 for headless runs and
    // screenshots (so the same command repeats exactly); 0 for frames timed by the wall clock.
    float FixedFrameDelta() const {
        if (Delta > 0.0f) {
            return Delta;
        }
        return Mode == DisplayMode::Headless || WantsScreenshot() ? DefaultFixedDelta : 0.0f;
    }
};

struct LaunchOptionsResult {
    LaunchOptions Options;
    std::string Error; // empty when the options are good; else names the option and the problem
    bool Ok() const { return Error.empty(); }
};

// `args` without the program name.
LaunchOptionsResult ParseLaunchOptions(std::span<const std::string_view> args);
LaunchOptionsResult ParseLaunchOptions(int argc, const char* const* argv);

} // namespace Engine::Platform
