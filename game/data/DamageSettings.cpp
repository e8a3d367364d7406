/*
 * Checks authored damage factors and finds the factor for an element by scanning the rows in
 * order.
 */
#include "game/data/DamageSettings.h"

#include <cmath>

namespace Data {

namespace {

// NaN already fails the comparison; the finite test is what keeps out positive infinity.
bool IsFactor(float value) {
    return std::isfinite(value) && value >= 0.0f;
}

} // namespace

Engine::Result<void> DamageSettings::Validate() const {
    if (!IsFactor(DefaultMultiplier)) {
        return Engine::Result<void>::Failure("DefaultMultiplier must be 0 or more");
    }
    for (const DamageMultiplier& row : DamageMultipliers) {
        if (!IsFactor(row.Value)) {
            return Engine::Result<void>::Failure(
                "the multiplier for " + std::string(ElementName(row.Element)) + " must be 0 or more");
        }
    }
    return Engine::Result<void>::Success();
}

float DamageSettings::GetMultiplier(ElementType type) const {
    for (const DamageMultiplier& row : DamageMultipliers) {
        // A row of 0 is returned as 0; the default serves only elements with no row.
        if (row.Element == type) {
            return row.Value;
        }
    }
    return DefaultMultiplier;
}

} // namespace Data
