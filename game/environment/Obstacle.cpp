/*
 * Keeps a breakable prop's health: Awake fills it from _maxHealth, and TakeDamage lowers it until
 * the prop breaks and the derived class's Break takes over.
 */
#include "game/environment/Obstacle.h"

#include "engine/platform/Haptics.h"

#include <cmath>

namespace Envirnoment {

Engine::Result<void> Obstacle::Validate() const {
    if (!std::isfinite(_maxHealth) || _maxHealth <= 0.0f) {
        return Engine::Result<void>::Failure("_maxHealth must be more than 0");
    }
    return _damageSettings.Validate();
}

void Obstacle::Awake() {
    _currentHealth = _maxHealth;
}

void Obstacle::TakeDamage(float damage, Data::ElementType element) {
    // A hit that is not a number would leave the health unable ever to reach 0.
    if (_isBroken || !std::isfinite(damage)) {
        return;
    }
    // With 10 health, a hit of 4 at multiplier 2 leaves 2.
    _currentHealth -= damage * _damageSettings.GetMultiplier(element);
    if (_currentHealth <= 0.0f) {
        // Set before Break runs, so damage that Break itself sends back here is ignored.
        _isBroken = true;
        Engine::Haptics::MediumPulse();
        Break();
    }
}

void Obstacle::Heal(float healValue) {
    if (std::isfinite(healValue)) {
        _currentHealth += healValue;
    }
}

} // namespace Envirnoment
