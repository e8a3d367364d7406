/*
 * Draws floats and integers from one mt19937 that lives as long as the process, so each draw moves
 * the sequence on for the next caller.
 */
#include "app/autoplay/BotRandom.h"

#include <random>

namespace App::BotRandom {
namespace {

std::mt19937& Engine() {
    static std::mt19937 engine{5489u};
    return engine;
}

} // namespace

void SetSeed(std::uint32_t seed) {
    Engine().seed(seed);
}

float Range(float min, float max) {
    // 24 random bits over 2^24 - 1 reach both ends exactly.
    constexpr std::uint32_t Max = (1u << 24) - 1u;
    const float unit = static_cast<float>(Engine()() >> 8) / static_cast<float>(Max);
    return min + (max - min) * unit;
}

int Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // The distribution includes both ends, hence max - 1: Range(0, 5) gives 0 to 4.
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(Engine());
}

} // namespace App::BotRandom
