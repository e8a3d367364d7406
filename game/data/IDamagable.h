#pragma once
// Everything a hit can land on. Hands, projectiles, effects and props deal damage only through
// this; the thing behind a collider is found with ReferencingUtility::GetPhysRef<IDamagable>.
#include "game/data/ElementEffect.h"
#include "game/data/ElementType.h"

namespace Data {

class IHealth;

class IDamagable {
public:
    // The health owner this surface belongs to (itself, or a body part's enemy): callers use it
    // to hit each owner once per step or to tell an enemy from a prop.
    virtual IHealth& Target() = 0;
    virtual void TakeDamage(float damage, ElementType element) = 0;
    // No upper clamp anywhere.
    virtual void Heal(float healValue) = 0;
    // Targets that carry no effects ignore it.
    virtual void ApplyEffect(const ElementEffect& effect) = 0;

protected:
    ~IDamagable() = default;
};

} // namespace Data
