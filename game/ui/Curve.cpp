/*
 * Finds the first pair of neighbouring keys that encloses the given time by a linear scan, then
 * blends their values with a smoothstep.
 */
#include "game/ui/Curve.h"

namespace UI {

float Curve::Evaluate(float t) const {
    if (Keys.empty()) {
        return 0.0f;
    }
    if (t <= Keys.front().Time) {
        return Keys.front().Value;
    }
    for (std::size_t i = 1; i < Keys.size(); ++i) {
        const CurveKey& a = Keys[i - 1];
        const CurveKey& b = Keys[i];
        if (t <= b.Time) {
            const float span = b.Time - a.Time;
            const float u = span > 0.0f ? (t - a.Time) / span : 1.0f;
            // With the default keys, t = 0.25 gives 0.0625 * 2.5 = 0.15625.
            const float eased = u * u * (3.0f - 2.0f * u);
            return a.Value + (b.Value - a.Value) * eased;
        }
    }
    return Keys.back().Value;
}

} // namespace UI
