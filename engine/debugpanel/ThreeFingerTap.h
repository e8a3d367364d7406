#pragma once
// Recognises a three-finger tap in pointer records: three fingers down together, all lifted
// within a short time of the first touch and none dragged far. Fires once, when the last
// finger lifts. The mouse never counts. No allocation.
#include "engine/platform/Pointer.h"

#include <array>
#include <span>

namespace Engine::DebugPanel {

class ThreeFingerTap {
public:
    static constexpr int Fingers = 3;
    static constexpr double MaxSeconds = 0.6;
    // Of the screen's shorter side: a finger that moves further is dragging, not tapping.
    static constexpr float MaxTravel = 0.06f;

    // Feeds this frame's records; `now` in unscaled seconds, `shortSide` in pixels. True when a
    // three-finger tap ended in them.
    bool Feed(std::span<const Platform::PointerEvent> events, double now, float shortSide);

private:
    void Reset();

    struct Finger {
        int Id = 0;
        bool Down = false;
    };
    std::array<Finger, Platform::PointerTracker::MaxFingers> _fingers{};
    int _down = 0;    // fingers held now
    int _touched = 0; // fingers that took part since the gesture began
    int _mostAtOnce = 0;
    double _start = 0.0;
    bool _spoiled = false; // a drag, a cancel, too long or too many: wait until all lift
};

} // namespace Engine::DebugPanel
