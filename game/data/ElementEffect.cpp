/*
 * Checks an effect's numbers and reports the first that fails.
 */
#include "game/data/ElementEffect.h"

#include <cmath>

namespace Data {

Engine::Result<void> ElementEffect::Validate() const {
    if (!std::isfinite(Duration) || Duration < 0.0f) {
        return Engine::Result<void>::Failure("Duration must be 0 or more seconds");
    }
    // Only finiteness matters here: negative values pass, because they simply deal no damage.
    if (!std::isfinite(DamagePerSecond)) {
        return Engine::Result<void>::Failure("DamagePerSecond must be a finite number");
    }
    return Engine::Result<void>::Success();
}

} // namespace Data
