/*
 * Adds a finishing blow to the ray hand, using a config that Awake casts once to the dark type.
 */
#include "game/hands/DarkPowerHand.h"

#include "game/data/PowerConfig.h"
#include "game/enemies/Enemy.h"

namespace Hands {

Engine::Result<void> DarkPowerHand::Validate() const {
    if (_config != nullptr && dynamic_cast<const Data::DarkPowerConfig*>(_config) == nullptr) {
        return Engine::Result<void>::Failure("_config must be a DarkPowerConfig");
    }
    return PowerHand::Validate();
}

void DarkPowerHand::Awake() {
    _darkHandConfig = dynamic_cast<const Data::DarkPowerConfig*>(_config);
}

void DarkPowerHand::OnHitEnemy(Enemies::Enemy& enemy, float) {
    if (_darkHandConfig == nullptr || enemy.IsDissolved()) {
        return;
    }
    const float max = enemy.MaxHealth();
    const float fraction = max > 0.0f ? enemy.CurrentHealth() / max : 0.0f;
    // At a threshold of 0.25, an enemy with 25 of 100 health dissolves and one with 26 does not. A
    // maximum of 0 counts as fraction 0.
    if (_darkHandConfig->HealthToDissolve() >= fraction) {
        enemy.Dissolve();
    }
}

} // namespace Hands
