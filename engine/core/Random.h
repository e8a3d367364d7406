#pragma once
// The engine's shared random source. Seed it (the app's --seed) to repeat a run exactly.
#include <cstdint>

namespace Engine::Random {

void SetSeed(std::uint32_t seed);
std::uint32_t Seed();

// Uniform float in [min, max], both ends included.
float Range(float min, float max);
// Uniform integer in [min, max): max excluded; returns min when max <= min.
int Range(int min, int max);
// Uniform float in [0, 1], both ends included.
float Value();

} // namespace Engine::Random
