#include "app/CommandLine.h"

#include <charconv>

namespace App {
namespace {

template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

} // namespace

std::string Usage() {
    return "usage: soulhands [options]\n"
           "  --headless          run without a window or audio device, fixed frame delta\n"
           "  --frames N          run N frames, then exit\n"
           "  --frame-delta S     seconds per headless frame (default 0.016667)\n"
           "  --seed N            seed the shared random source so a run repeats exactly\n"
           "  --scene NAME        start this scene instead of the main scene\n"
           "  --data-dir DIR      keep the profile and logs in DIR\n"
           "  --assets DIR        read scenes and assets from DIR\n"
           "  --log-file FILE     also write the log to FILE\n"
           "  --help              this text\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.Error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            r.Value.Headless = true;
        } else if (a == "--help" || a == "-h") {
            r.Value.Help = true;
        } else if (a == "--frames") {
            if (!value(v)) {
                return r;
            }
            if (!ParseNumber(v, r.Value.Frames) || r.Value.Frames < 0) {
                r.Error = "--frames needs a non-negative whole number, not '" + v + "'";
                return r;
            }
        } else if (a == "--frame-delta") {
            if (!value(v)) {
                return r;
            }
            if (!ParseNumber(v, r.Value.FrameDelta) || !(r.Value.FrameDelta > 0.0f)) {
                r.Error = "--frame-delta needs a positive number of seconds, not '" + v + "'";
                return r;
            }
        } else if (a == "--seed") {
            if (!value(v)) {
                return r;
            }
            unsigned seed = 0;
            if (!ParseNumber(v, seed)) {
                r.Error = "--seed needs a whole number, not '" + v + "'";
                return r;
            }
            r.Value.Seed = seed;
        } else if (a == "--scene") {
            if (!value(r.Value.Scene)) {
                return r;
            }
        } else if (a == "--data-dir") {
            if (!value(r.Value.DataDir)) {
                return r;
            }
        } else if (a == "--assets") {
            if (!value(r.Value.AssetDir)) {
                return r;
            }
        } else if (a == "--log-file") {
            if (!value(r.Value.LogFile)) {
                return r;
            }
        } else {
            r.Error = "unknown option '" + a + "'";
            return r;
        }
    }
    return r;
}

} // namespace App
