#include "app/startup/StartupTimings.h"

#include <charconv>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace App {
namespace {

// Milliseconds since this process was started, from /proc/self/stat's start time (field 22, in
// clock ticks since boot); 0 when the kernel doesn't say.
double MillisecondsSinceExec() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return 0.0;
    }
    // The command name (field 2) is in parentheses and may hold spaces: count from its end.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) {
        return 0.0;
    }
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 22) {
            // A field that isn't a number leaves the start unknown rather than ending the run.
            std::from_chars(field.data(), field.data() + field.size(), startTicks);
            break;
        }
    }
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (startTicks == 0 || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        return 0.0;
    }
    const double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
    const double startMs = static_cast<double>(startTicks) * 1000.0 / static_cast<double>(ticksPerSecond);
    return nowMs > startMs ? nowMs - startMs : 0.0;
}

const char* StageName(StartupTimings::Stage stage) {
    switch (stage) {
    case StartupTimings::Stage::Assets:
        return "assets";
    case StartupTimings::Stage::MainScene:
        return "main scene";
    case StartupTimings::Stage::FirstFrame:
        return "first frame";
    case StartupTimings::Stage::Count:
        break;
    }
    return "?";
}

} // namespace

StartupTimings::StartupTimings(bool enabled) : _enabled(enabled) {
    if (_enabled) {
        _last = Clock::now();
        _processStartMs = MillisecondsSinceExec();
    }
}

void StartupTimings::End(Stage stage) {
    if (!_enabled) {
        return;
    }
    const Clock::time_point now = Clock::now();
    _ms[static_cast<int>(stage)] += std::chrono::duration<double, std::milli>(now - _last).count();
    _last = now;
}

void StartupTimings::Print(std::FILE* out) {
    if (!_enabled || _printed) {
        return;
    }
    _printed = true;
    double total = _processStartMs;
    std::fprintf(out, "timings: process start %.1f ms\n", _processStartMs);
    for (int i = 0; i < static_cast<int>(Stage::Count); ++i) {
        std::fprintf(out, "timings: %s %.1f ms\n", StageName(static_cast<Stage>(i)), _ms[i]);
        total += _ms[i];
    }
    std::fprintf(out, "timings: total %.1f ms\n", total);
    std::fflush(out);
}

} // namespace App
