/*
 * Turns measured values into whole numbers, limiting them before each cast, because casting
 * not-a-number or an out-of-range value is undefined.
 */
#include "game/analytics/AnalyticsFormat.h"

#include <cmath>

namespace Analytics::AnalyticsFormat {

namespace {
constexpr double Forgiven = 1e-4; // percent
} // namespace

int ProgressPercent(float progress) {
    if (!(progress > 0.0f)) {
        return 0; // also not-a-number
    }
    const double percent = std::ceil(static_cast<double>(progress) * 100.0 - Forgiven);
    // A progress of 0.0000005 gives 0.00005 - 0.0001, which rounds up to 0, not 1.
    return percent >= 100.0 ? 100 : (percent <= 0.0 ? 0 : static_cast<int>(percent));
}

long WholeSeconds(double seconds) {
    if (!(seconds > 0.0)) {
        return 0;
    }
    return static_cast<long>(std::trunc(std::fmin(seconds, 1e15)));
}

} // namespace Analytics::AnalyticsFormat
