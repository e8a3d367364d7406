/*
 * Turns command-line words into a LaunchOptions in one pass from left to right. The argc overload
 * wraps argv in views and hands them to the span overload, which does the parsing. The first bad
 * value ends the pass with Error set, and Options then holds whatever was read up to that point,
 * so callers check Ok() before using them. Checks that involve two options wait until the loop is
 * over, so the order of words doesn't matter to them.
 */
#include "engine/platform/LaunchOptions.h"

#include <charconv>
#include <cmath>

namespace Engine::Platform {

LaunchOptionsResult ParseLaunchOptions(std::span<const std::string_view> args) {
    LaunchOptionsResult result;
    LaunchOptions& o = result.Options;
    bool framesGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Takes the next word as this option's value and moves `i` past it, so the loop doesn't
        // read it again as an option. A word starting with "--" counts as missing, but "-5" passes
        // and is left to the number checks.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
                result.Error = std::string(arg) + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--headless") {
            o.Mode = DisplayMode::Headless;
        } else if (arg == "--offscreen") {
            o.Mode = DisplayMode::Offscreen;
        } else if (arg == "--fullscreen") {
            o.Fullscreen = true;
        } else if (arg == "--screenshot") {
            if (!value(v)) {
                return result;
            }
            o.ScreenshotPath = std::string(v);
        } else if (arg == "--data-dir") {
            if (!value(v)) {
                return result;
            }
            o.DataDir = std::string(v);
        } else if (arg == "--frames") {
            if (!value(v)) {
                return result;
            }
            const auto parsed = std::from_chars(v.data(), v.data() + v.size(), o.Frames);
            // from_chars stops at the first character it can't use, so the end pointer must reach
            // the end of the word: "12abc" parses as 12 but is refused here.
            if (parsed.ec != std::errc() || parsed.ptr != v.data() + v.size() || o.Frames < 1) {
                result.Error = "--frames needs a whole number of at least 1, got '" + std::string(v) + "'";
                return result;
            }
            framesGiven = true;
        } else if (arg == "--delta") {
            if (!value(v)) {
                return result;
            }
            const auto parsed = std::from_chars(v.data(), v.data() + v.size(), o.Delta);
            // from_chars also reads "inf" and "nan". NaN fails every comparison, so the range
            // checks alone would let it through.
            if (parsed.ec != std::errc() || parsed.ptr != v.data() + v.size() || !std::isfinite(o.Delta) ||
                o.Delta <= 0.0f || o.Delta > 1.0f) {
                result.Error = "--delta needs seconds above 0 and at most 1, got '" + std::string(v) + "'";
                return result;
            }
        } else if (arg == "--fps") {
            if (!value(v)) {
                return result;
            }
            const auto parsed = std::from_chars(v.data(), v.data() + v.size(), o.Fps);
            if (parsed.ec != std::errc() || parsed.ptr != v.data() + v.size() || o.Fps < 1 || o.Fps > 1000) {
                result.Error = "--fps needs a whole number from 1 to 1000, got '" + std::string(v) + "'";
                return result;
            }
        } else if (arg == "--size") {
            if (!value(v)) {
                return result;
            }
            const std::size_t x = v.find('x');
            const std::string_view w = v.substr(0, x);
            // Without an 'x', `x` is npos and `x + 1` would wrap to 0, so the height is left empty
            // instead. "540x960" splits at 3 into "540" and "960".
            const std::string_view h = x == std::string_view::npos ? std::string_view() : v.substr(x + 1);
            const auto pw = std::from_chars(w.data(), w.data() + w.size(), o.Width);
            const auto ph = std::from_chars(h.data(), h.data() + h.size(), o.Height);
            if (x == std::string_view::npos || pw.ec != std::errc() || pw.ptr != w.data() + w.size() ||
                ph.ec != std::errc() || ph.ptr != h.data() + h.size() || o.Width < 64 || o.Height < 64 ||
                o.Width > 8192 || o.Height > 8192) {
                result.Error =
                    "--size needs WIDTHxHEIGHT in points, each from 64 to 8192, got '" + std::string(v) + "'";
                return result;
            }
        } else {
            o.Rest.emplace_back(arg);
        }
    }
    if (o.WantsScreenshot() && o.Mode == DisplayMode::Headless) {
        result.Error = "--screenshot needs GL: use --offscreen instead of --headless";
        return result;
    }
    // Frames of 0 means run until quit, so a screenshot without --frames gets a last frame here.
    if (o.WantsScreenshot() && !framesGiven) {
        o.Frames = 1;
    }
    return result;
}

LaunchOptionsResult ParseLaunchOptions(int argc, const char* const* argv) {
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    return ParseLaunchOptions(args);
}

} // namespace Engine::Platform
