/*
 * Validates power configs from the base outward: a derived kind runs its base's check first and
 * returns that failure unchanged, so the caller gets the first problem only.
 */
#include "game/data/PowerConfig.h"

#include <cmath>

namespace Data {

Engine::Result<void> PowerConfig::Validate() const {
    if (_id.empty()) {
        return Engine::Result<void>::Failure("_id is empty: a power needs an id");
    }
    return Engine::Result<void>::Success();
}

Engine::Result<void> DarkPowerConfig::Validate() const {
    // Resolves to the inherited id check; without the qualifier the method would call itself
    // forever.
    if (Engine::Result<void> base = RayPowerConfig::Validate(); !base) {
        return base;
    }
    if (!std::isfinite(_healthToDissolve) || _healthToDissolve < 0.0f || _healthToDissolve > 1.0f) {
        return Engine::Result<void>::Failure("_healthToDissolve must be a fraction between 0 and 1");
    }
    return Engine::Result<void>::Success();
}

Engine::Result<void> PulsatingLaserPowerConfig::Validate() const {
    if (Engine::Result<void> base = PowerConfig::Validate(); !base) {
        return base;
    }
    // The field's default of 0 fails here, so an asset must set a rate; 4 passes and gives a 0.25
    // second pause.
    if (!std::isfinite(_fireRate) || _fireRate <= 0.0f) {
        return Engine::Result<void>::Failure("_fireRate must be above 0 shots per second");
    }
    if (!std::isfinite(_projectileLifetime) || _projectileLifetime < 0.0f) {
        return Engine::Result<void>::Failure("_projectileLifetime must be 0 or more seconds");
    }
    return Engine::Result<void>::Success();
}

} // namespace Data
