#pragma once
// Where a cold start's time goes, for --timings: the moments of the start-up, each printed as one
// line once the first frame is on screen. The process's own start (exec until main) is read back
// from the kernel, so it is as coarse as its clock ticks (10 ms on most kernels).
#include <chrono>
#include <cstdio>

namespace App {

class StartupTimings {
public:
    enum class Stage { Assets, MainScene, FirstFrame, Count };

    // Call first thing in main; does nothing while disabled.
    explicit StartupTimings(bool enabled);

    // The stage that ends now began where the last one ended.
    void End(Stage stage);
    // Prints "timings: <stage> <ms> ms" for each stage and the total, once.
    void Print(std::FILE* out);
    double Milliseconds(Stage stage) const { return _ms[static_cast<int>(stage)]; }
    double ProcessStartMilliseconds() const { return _processStartMs; }

private:
    using Clock = std::chrono::steady_clock;
    bool _enabled = false;
    bool _printed = false;
    Clock::time_point _last{};
    double _processStartMs = 0.0;
    double _ms[static_cast<int>(Stage::Count)]{};
};

} // namespace App
