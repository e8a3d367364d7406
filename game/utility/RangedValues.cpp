/*
 * Draws a random float between the range's two chosen bounds.
 */
#include "game/utility/RangedValues.h"

#include "engine/core/Random.h"

namespace Utility {

float RangedFloat::Roll() const {
    return Engine::Random::Range(MinValue, MaxValue);
}

} // namespace Utility
