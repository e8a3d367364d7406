#pragma once
// Per-element scaling of incoming damage, embedded in everything that scales hits (body parts,
// armour, obstacles). The first row for an element wins; elements without a row use the default.
#include "engine/core/Result.h"
#include "game/data/ElementType.h"

#include <vector>

namespace Data {

struct DamageMultiplier {
    ElementType Element = ElementType::Other;
    float Value = 1.0f;

    template <class B>
    static void Describe(B& b) {
        b.Field("Element", &DamageMultiplier::Element).Field("Value", &DamageMultiplier::Value);
    }
};

struct DamageSettings {
    float DefaultMultiplier = 1.0f;
    std::vector<DamageMultiplier> DamageMultipliers;

    template <class B>
    static void Describe(B& b) {
        b.Field("DefaultMultiplier", &DamageSettings::DefaultMultiplier)
            .Field("DamageMultipliers", &DamageSettings::DamageMultipliers);
    }
    // A negative factor would turn hits into healing: refused.
    Engine::Result<void> Validate() const;

    float GetMultiplier(ElementType type) const;
};

} // namespace Data
