#pragma once
// The frame delta: real time between ticks, or a fixed delta (headless runs, screenshots, --delta)
// so runs repeat exactly. Uses the standard steady clock, so headless runs never touch SDL.
#include <chrono>

namespace Engine::Platform {

class FrameClock {
public:
    static FrameClock RealTime() { return FrameClock(0.0f); }
    static FrameClock Fixed(float delta) { return FrameClock(delta); }

    // Seconds since the previous Tick (0 on the first). The frame driver caps long stalls.
    float Tick();
    bool IsFixed() const { return _fixed > 0.0f; }

private:
    explicit FrameClock(float fixed) : _fixed(fixed) {}
    float _fixed;
    bool _started = false;
    std::chrono::steady_clock::time_point _last;
};

} // namespace Engine::Platform
