/*
 * Burns what the box overlap finds, giving each owner one share of damage per step however many of
 * its colliders are inside. TakeAim clears the list of owners, then hands every collider that
 * still exists to GiveFireDamage, which finds the owner, skips repeats and deals damage before the
 * effect.
 */
#include "game/hands/FirePowerHand.h"

#include "engine/physics/Collider.h"
#include "game/data/IDamagable.h"
#include "game/data/PowerConfig.h"
#include "game/utility/ReferencingUtility.h"

#include <algorithm>

namespace Hands {

Engine::Result<void> FirePowerHand::Validate() const {
    if (!_hitDetector) {
        return Engine::Result<void>::Failure("_hitDetector is not set: name the flame's BoxHitDetector");
    }
    return PowerHand::Validate();
}

bool FirePowerHand::AlreadyDamaged(const Data::IHealth* owner) const {
    // Entries past _damagedCount are left over from earlier steps and must not be searched.
    const auto end = _damagedTargets.begin() + _damagedCount;
    return std::find(_damagedTargets.begin(), end, owner) != end;
}

void FirePowerHand::TakeAim(Aim&, float deltaTime) {
    // Cleared before the detector check, so DamagedCount reads 0 when there is no detector.
    _damagedCount = 0;
    const BoxHitDetector* detector = _hitDetector.Get();
    if (detector == nullptr) {
        return;
    }
    const int n = detector->Detect(_buffer);
    // The damage of one collider may free others of the same owner at once: look each up by its
    // weak reference before touching it.
    std::array<Engine::Weak<Engine::Physics::Collider>, BufferSize> found;
    for (int i = 0; i < n; ++i) {
        found[static_cast<std::size_t>(i)].Reset(_buffer[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < n; ++i) {
        if (Engine::Physics::Collider* collider = found[static_cast<std::size_t>(i)].Get()) {
            GiveFireDamage(*collider, deltaTime);
        }
    }
}

void FirePowerHand::OnHitCollider(Engine::Physics::Collider& collider, float deltaTime) {
    GiveFireDamage(collider, deltaTime);
}

void FirePowerHand::GiveFireDamage(Engine::Physics::Collider& collider, float deltaTime) {
    Data::IDamagable* damagable = Utility::ReferencingUtility::GetPhysRef<Data::IDamagable>(collider);
    if (damagable == nullptr || _config == nullptr) {
        return;
    }
    // The owner is the key, not the collider: a body with three colliders in the flame is hurt
    // once.
    const Data::IHealth* owner = &damagable->Target();
    if (AlreadyDamaged(owner) || _damagedCount >= BufferSize) {
        return;
    }
    _damagedTargets[static_cast<std::size_t>(_damagedCount++)] = owner;
    const Engine::Weak<Data::IDamagable> alive(damagable);
    // At 30 damage per second, a step of 0.02 s deals 0.6.
    damagable->TakeDamage(_config->DamagePerSecond() * deltaTime, Data::ElementType::Fire);
    // The damage may have destroyed the target, so the effect goes only to one that is still
    // there.
    if (alive) {
        damagable->ApplyEffect(_config->Effect());
    }
}

} // namespace Hands
