#pragma once
// Caps real-time frames at a rate by sleeping what is left of each frame, so a loop without working
// vsync (offscreen, Xvfb, many desktops) doesn't spin a core. Where vsync works the buffer swap has
// waited already and the remainder is about zero.
//
// Frames are due one interval apart. A frame that ends late by less than an interval sleeps not at
// all and the next is due on the old schedule (the rate holds on average); one later than that
// restarts the schedule from now, so a stall never causes a burst of unslept frames.
#include <chrono>

namespace Engine::Platform {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // `framesPerSecond` <= 0: no cap.
    explicit FramePacer(double framesPerSecond);

    // How long to sleep at `now`, the end of a frame; advances the schedule. The first call sets
    // the schedule and returns zero.
    Clock::duration Remainder(Clock::time_point now);
    // Sleeps the remainder at the steady clock's now.
    void Wait();

    bool Caps() const { return _interval > Clock::duration::zero(); }

private:
    Clock::duration _interval{};
    Clock::time_point _due{};
    bool _started = false;
};

// The cap for real-time frames: `asked` (--fps) when given, else the display's refresh rate, else 60.
int ChooseFrameRate(int asked, int displayRefreshRate);

} // namespace Engine::Platform
