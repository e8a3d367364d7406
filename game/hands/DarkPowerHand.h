#pragma once
// The dark hand: the ray, and an enemy it touches whose health is at or below the configured
// fraction of its maximum (after the step's damage) is dissolved.
#include "game/hands/PowerHand.h"

namespace Hands {

class DarkPowerHand : public PowerHand {
public:
    template <class B>
    static void Describe(B& b) {
        PowerHand::Describe(b);
    }
    // _config must be a DarkPowerConfig.
    Engine::Result<void> Validate() const;

    void OnHitEnemy(Enemies::Enemy& enemy, float deltaTime) override;

protected:
    void Awake() override;

private:
    const Data::DarkPowerConfig* _darkHandConfig = nullptr;
};

} // namespace Hands
