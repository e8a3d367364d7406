#pragma once
// The game binary's command line: the platform's launch options (display mode, frames,
// screenshot, data directory, headless delta) plus the app's own.
#include "engine/platform/LaunchOptions.h"

#include <optional>
#include <string>
#include <vector>

namespace App {

struct Options {
    Engine::Platform::LaunchOptions Launch;
    std::optional<unsigned> Seed;
    std::string Scene;
    std::string AssetDir;
    std::string LogFile;
    bool Gles = false;          // draw through an OpenGL ES 3.0 context, as on a phone
    bool Autoplay = false;      // a bot plays the levels
    int AutoplayLevels = 0;     // with --autoplay: levels to play before exiting (0: no end)
    std::string ReportFile;     // with --autoplay: where the JSON report of the levels goes
    bool DebugPanel = false;    // the testers' panel open from the first frame
    bool AutoplayLoses = false; // with --autoplay: the bot never fights, so every level is lost
    std::string RecordFile;     // where the run's input goes, for --replay
    std::string ReplayFile;     // a recording to play back instead of the player's input
    std::string FinishShot;     // with --autoplay: where the picture of the first finish goes
    int AutoplayRuns = 1;       // with --autoplay --levels: times the levels are played, seed after seed
    bool Timings = false;       // print where the start-up's time went once the first frame is shown
    bool Help = false;

    bool Headless() const { return Launch.Mode == Engine::Platform::DisplayMode::Headless; }
};

struct ParseResult {
    Options Value;
    std::string Error; // empty when parsing succeeded
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

} // namespace App
