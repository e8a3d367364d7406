/*
 * Checks the three tunables in turn and reports the first that is negative or not a number.
 */
#include "game/enemies/EnemyMovement.h"

#include <fmt/format.h>

namespace Enemies {

Engine::Result<void> EnemyMovement::ValidateTunables() const {
    // The negated comparison also rejects NaN, for which a plain "< 0" test would be false. Zero
    // passes.
    if (!(_maxSpeed >= 0.0f)) {
        return Engine::Result<void>::Failure(fmt::format("_maxSpeed must be 0 or more (is {})", _maxSpeed));
    }
    if (!(_stoppingDistance >= 0.0f)) {
        return Engine::Result<void>::Failure(
            fmt::format("_stoppingDistance must be 0 or more (is {})", _stoppingDistance));
    }
    if (!(_rotationSpeed >= 0.0f)) {
        return Engine::Result<void>::Failure(
            fmt::format("_rotationSpeed must be 0 or more (is {})", _rotationSpeed));
    }
    return Engine::Result<void>::Success();
}

} // namespace Enemies
