#pragma once
// The flame hand: in place of the ray, every step a box overlap (at most 16 colliders) damages
// each owner found once, always as Fire, and applies the power's effect. No push, no ray end
// points. The buffer and the set of owners of the step are kept, so a step allocates nothing.
#include "game/hands/BoxHitDetector.h"
#include "game/hands/PowerHand.h"

#include <array>

namespace Data {
class IHealth;
}

namespace Hands {

class FirePowerHand : public PowerHand {
public:
    static constexpr int BufferSize = 16;

    template <class B>
    static void Describe(B& b) {
        PowerHand::Describe(b);
        b.Field("_hitDetector", &FirePowerHand::_hitDetector);
    }
    Engine::Result<void> Validate() const;

    void TakeAim(Aim& aim, float deltaTime) override;
    using PowerHand::OnHitCollider;
    // Only forwards to the damage step; nothing calls it.
    void OnHitCollider(Engine::Physics::Collider& collider, float deltaTime);

    // Owners damaged in the last step.
    int DamagedCount() const { return _damagedCount; }

private:
    void GiveFireDamage(Engine::Physics::Collider& collider, float deltaTime);
    bool AlreadyDamaged(const Data::IHealth* owner) const;

    Engine::Weak<BoxHitDetector> _hitDetector;
    std::array<Engine::Physics::Collider*, BufferSize> _buffer{};
    std::array<const Data::IHealth*, BufferSize> _damagedTargets{};
    int _damagedCount = 0;
};

} // namespace Hands
