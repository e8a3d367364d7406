/*
 * Produces a repeatable number stream from a table of earlier values: SetSeed fills and mixes the
 * table, and InternalSample subtracts one entry from another, stores the difference back and
 * returns it. The integer, double and float draws all go through that sample, so they share one
 * sequence and the order of calls affects their results. The vector overload leaves this state
 * alone.
 */
#include "game/utility/CRandom.h"

#include "engine/core/Random.h"

#include <chrono>
#include <limits>

namespace Utility {
namespace {

// The low 32 bits of a difference, read as signed: C#'s unchecked int arithmetic, well defined here
// because the subtraction happens in 64 bits and the narrowing conversion is modular in C++20.
std::int32_t Wrap32(std::int64_t value) {
    return static_cast<std::int32_t>(value);
}

std::int32_t TickCount() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms.count()));
}

} // namespace

CRandom::CRandom() : CRandom(TickCount()) {}

CRandom::CRandom(std::int32_t seed) {
    SetSeed(seed);
}

void CRandom::SetSeed(std::int32_t seed) {
    _seed = seed;
    // The smallest seed has no positive 32-bit counterpart, so negating it would overflow; it is
    // replaced before the sign is dropped.
    const std::int32_t s = seed == std::numeric_limits<std::int32_t>::min() ? M : (seed < 0 ? -seed : seed);
    std::int32_t mj = SeedConstant - s;
    std::int32_t mk = 1;
    _seedArray.fill(0);
    _seedArray[55] = mj;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so i = 1..54 reaches each of the slots 1..54 once: 21, 42, 8,
        // 29 and so on. Slot 55 already holds the seed's own value.
        const int ii = (21 * i) % 55;
        _seedArray[ii] = mk;
        mk = Wrap32(std::int64_t{mj} - mk);
        if (mk < 0) {
            mk += M;
        }
        mj = _seedArray[ii];
    }
    for (int pass = 0; pass < 4; ++pass) {
        for (int i = 1; i < 56; ++i) {
            // The partner slot lies 31 further on, wrapping within 1..55: i = 1 pairs with 32, i =
            // 25 with 1. Updates are in place, so later steps use entries already mixed.
            std::int32_t v = Wrap32(std::int64_t{_seedArray[i]} - _seedArray[1 + (i + 30) % 55]);
            if (v < 0) {
                v += M;
            }
            _seedArray[i] = v;
        }
    }
    // InternalSample advances both indices before reading, so the first draw uses slots 1 and 22.
    _inext = 0;
    _inextp = 21;
}

std::int32_t CRandom::InternalSample() {
    if (++_inext >= 56) {
        _inext = 1;
    }
    if (++_inextp >= 56) {
        _inextp = 1;
    }
    std::int32_t r = Wrap32(std::int64_t{_seedArray[_inext]} - _seedArray[_inextp]);
    // M is folded to M - 1 so that the scaled sample stays below 1.
    if (r == M) {
        r = M - 1;
    }
    if (r < 0) {
        r += M;
    }
    _seedArray[_inext] = r;
    return r;
}

double CRandom::Sample() {
    return InternalSample() * 4.6566128752458e-10;
}

double CRandom::SampleForLargeRange() {
    std::int32_t a = InternalSample();
    if (InternalSample() % 2 == 0) {
        a = -a;
    }
    // With a in -2147483646..2147483646, the shift makes it non-negative, and the divisor is one
    // more than the largest sum, 4294967292, which keeps the result below 1.
    return (static_cast<double>(a) + 2147483646.0) / 4294967293.0;
}

std::int32_t CRandom::Next() {
    return InternalSample();
}

std::int32_t CRandom::Next(std::int32_t maxValue) {
    return static_cast<std::int32_t>(Sample() * maxValue);
}

double CRandom::NextDouble() {
    return Sample();
}

std::int32_t CRandom::Range(std::int32_t minValue, std::int32_t maxValue) {
    // The span is taken in 64 bits because it may not fit in 32: -2147483648 to 2147483647 gives
    // 4294967295, which is above M and selects the two-draw sampler.
    const std::int64_t d = std::int64_t{maxValue} - minValue;
    // Truncating to 64 bits is the generator's 32-bit truncation for every offset that fits; it keeps a
    // reversed range (no argument check) free of an out-of-range conversion.
    const double sample = d <= M ? Sample() : SampleForLargeRange();
    return Wrap32(minValue + static_cast<std::int64_t>(sample * static_cast<double>(d)));
}

float CRandom::Range(float min, float max) {
    return static_cast<float>(Sample() * (static_cast<double>(max) - static_cast<double>(min)) +
                              static_cast<double>(min));
}

glm::vec3 CRandom::Range(const glm::vec3& min, const glm::vec3& max) {
    const float x = Engine::Random::Range(min.x, max.x);
    const float y = Engine::Random::Range(min.y, max.y);
    const float z = Engine::Random::Range(min.z, max.z);
    return {x, y, z};
}

} // namespace Utility
