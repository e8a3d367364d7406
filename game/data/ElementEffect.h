#pragma once
// A timed element effect a hit may leave on its target: it deals damage over time, may hold the
// target in place, and meets other elements (water and fire cancel, electricity kills the wet).
// Copied by value everywhere.
#include "engine/core/Result.h"
#include "game/data/ElementType.h"

namespace Data {

struct ElementEffect {
    ElementType Element = ElementType::Other;
    // Seconds on the target; 0 is legal (a projectile then applies nothing, and an applied one
    // expires on the next countdown).
    float Duration = 0.0f;
    // 0 or less deals none.
    float DamagePerSecond = 0.0f;
    bool IsImmobilizing = false;

    template <class B>
    static void Describe(B& b) {
        b.Field("Element", &ElementEffect::Element)
            .Field("Duration", &ElementEffect::Duration)
            .Field("DamagePerSecond", &ElementEffect::DamagePerSecond)
            .Field("IsImmobilizing", &ElementEffect::IsImmobilizing);
    }
    Engine::Result<void> Validate() const;

    friend bool operator==(const ElementEffect&, const ElementEffect&) = default;
};

} // namespace Data
