/*
 * Draws every number from one shared Mersenne Twister, so the order of calls, as well as the seed,
 * decides each result.
 */
#include "engine/core/Random.h"

#include <random>

namespace Engine::Random {
namespace {

struct Source {
    std::uint32_t SeedValue = 5489u;
    std::mt19937 Engine{5489u};
};

Source& State() {
    static Source s;
    return s;
}

} // namespace

void SetSeed(std::uint32_t seed) {
    State().SeedValue = seed;
    State().Engine.seed(seed);
}

std::uint32_t Seed() {
    return State().SeedValue;
}

float Value() {
    // 24 random bits over 2^24 - 1 reach both 0 and 1 exactly.
    constexpr std::uint32_t Max = (1u << 24) - 1u;
    const std::uint32_t bits = State().Engine() >> 8;
    return static_cast<float>(bits) / static_cast<float>(Max);
}

float Range(float min, float max) {
    return min + (max - min) * Value();
}

int Range(int min, int max) {
    // An empty range draws nothing, so the sequence does not advance.
    if (max <= min) {
        return min;
    }
    // The distribution includes both ends: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(State().Engine);
}

} // namespace Engine::Random
