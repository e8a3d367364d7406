#pragma once
// The base of a level's breakable props: a health owner hit through the damage contract, scaling
// each hit by its own per-element multipliers, that breaks once when its health runs out. What
// breaking means is each kind's own.
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "game/data/DamageSettings.h"
#include "game/data/IDamagable.h"
#include "game/data/IHealth.h"

namespace Envirnoment {

class Obstacle : public Engine::Component, public Data::IHealth, public Data::IDamagable {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_maxHealth", &Obstacle::_maxHealth).Field("_damageSettings", &Obstacle::_damageSettings);
    }
    Engine::Result<void> Validate() const;

    // IHealth
    float MaxHealth() const override { return _maxHealth; }
    float CurrentHealth() const override { return _currentHealth; }
    Engine::GameObject& Root() override { return Owner(); }
    // IDamagable
    Data::IHealth& Target() override { return *this; }
    // Ignored once broken, so however many hits land in one step the prop breaks once.
    void TakeDamage(float damage, Data::ElementType element) override;
    void Heal(float healValue) override;
    void ApplyEffect(const Data::ElementEffect&) override {}

    bool IsBroken() const { return _isBroken; }

protected:
    void Awake() override;
    virtual void Break() = 0;

private:
    float _maxHealth = 10.0f;
    Data::DamageSettings _damageSettings;
    float _currentHealth = 0.0f;
    bool _isBroken = false;
};

} // namespace Envirnoment
