/*
 * Follows one gesture from the first touch until no finger is held, and judges it only at that
 * last lift. Its state lasts between calls, so a tap may spread over several frames, and a spoiled
 * gesture stays spoiled until all fingers are up.
 */
#include "engine/debugpanel/ThreeFingerTap.h"

#include <glm/geometric.hpp>

namespace Engine::DebugPanel {

void ThreeFingerTap::Reset() {
    _fingers = {};
    _down = 0;
    _touched = 0;
    _mostAtOnce = 0;
    _spoiled = false;
}

bool ThreeFingerTap::Feed(std::span<const Platform::PointerEvent> events, double now, float shortSide) {
    bool tapped = false;
    const float maxTravel = MaxTravel * shortSide;
    for (const Platform::PointerEvent& e : events) {
        if (e.Id < 0 || e.Id >= static_cast<int>(_fingers.size())) {
            continue; // the mouse
        }
        Finger& finger = _fingers[static_cast<std::size_t>(e.Id)];
        switch (e.Phase) {
        case Platform::PointerPhase::Pressed:
            // A repeated press of a held finger is ignored, which keeps _down equal to the number
            // of fingers marked Down.
            if (finger.Down) {
                break;
            }
            if (_down == 0) {
                Reset();
                _start = now;
            }
            finger = {e.Id, true};
            ++_down;
            ++_touched;
            _mostAtOnce = _down > _mostAtOnce ? _down : _mostAtOnce;
            // Lifting one of three fingers and putting it back makes four touches, which is no
            // tap.
            _spoiled = _spoiled || _touched > Fingers;
            break;
        case Platform::PointerPhase::Moved:
            _spoiled = _spoiled || glm::distance(e.Position, e.PressPosition) > maxTravel;
            break;
        case Platform::PointerPhase::Released:
        case Platform::PointerPhase::Cancelled:
            if (!finger.Down) {
                break;
            }
            finger.Down = false;
            --_down;
            _spoiled = _spoiled || e.Phase == Platform::PointerPhase::Cancelled ||
                       glm::distance(e.Position, e.PressPosition) > maxTravel;
            if (_down == 0) {
                // A gesture begun at 10.0 counts if its last finger lifts at 10.5, but not at
                // 10.7.
                tapped = tapped || (!_spoiled && _mostAtOnce == Fingers && now - _start <= MaxSeconds);
                Reset();
            }
            break;
        }
    }
    return tapped;
}

} // namespace Engine::DebugPanel
