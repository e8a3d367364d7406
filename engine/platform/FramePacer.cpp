/*
 * Caps the frame rate by sleeping until a due time that moves on one interval per frame.
 */
#include "engine/platform/FramePacer.h"

#include <thread>

namespace Engine::Platform {

namespace {
constexpr int UnknownRefreshRate = 60;
}

FramePacer::FramePacer(double framesPerSecond) {
    if (framesPerSecond > 0.0) {
        _interval =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
    }
}

FramePacer::Clock::duration FramePacer::Remainder(Clock::time_point now) {
    if (!Caps()) {
        return Clock::duration::zero();
    }
    if (!_started) {
        _started = true;
        _due = now + _interval;
        return Clock::duration::zero();
    }
    if (now < _due) {
        const Clock::duration sleep = _due - now;
        // Stepping from the due time, not from now, keeps sleep errors from adding up.
        _due += _interval;
        return sleep;
    }
    // With a 10 ms interval and 100 ms due, arriving at 104 sets 110 and keeps the rhythm;
    // arriving at 125 sets 135, so missed frames are not rushed through.
    _due = now - _due < _interval ? _due + _interval : now + _interval;
    return Clock::duration::zero();
}

void FramePacer::Wait() {
    const Clock::duration sleep = Remainder(Clock::now());
    if (sleep > Clock::duration::zero()) {
        std::this_thread::sleep_for(sleep);
    }
}

int ChooseFrameRate(int asked, int displayRefreshRate) {
    if (asked > 0) {
        return asked;
    }
    return displayRefreshRate > 0 ? displayRefreshRate : UnknownRefreshRate;
}

} // namespace Engine::Platform
