#pragma once
// A seedable random generator whose sequence depends only on its seed: Knuth's
// subtractive generator, seeded in the manner of Numerical Recipes' ran3 (seed constant 161803398,
// a 55-entry table filled in steps of 21, four mixing passes) with the modulus M = 2147483647 and
// the second read index starting at 21, i.e. the sequence of the classic .NET System.Random.
//
// State arithmetic is 32-bit two's complement (a difference that leaves the 32-bit range wraps),
// as the reference generator computes it. Only seeds above 161803398 in magnitude can get there (their
// first table entry starts negative); the smallest and largest 32-bit seeds do.
#include <array>
#include <cstdint>
#include <glm/vec3.hpp>

namespace Utility {

class CRandom {
public:
    static constexpr std::int32_t SeedConstant = 161803398;
    static constexpr std::int32_t M = 2147483647;

    // Seeds with the system tick count (milliseconds, truncated to 32 bits).
    CRandom();
    explicit CRandom(std::int32_t seed);

    // Reseeds; the sequence restarts. A seed and its negation give the same sequence; the smallest
    // 32-bit seed behaves as M.
    void SetSeed(std::int32_t seed);
    std::int32_t Seed() const { return _seed; }

    // One raw sample in [0, M).
    std::int32_t Next();
    // (int)(Sample() * maxValue): in [0, maxValue) for a positive maxValue.
    std::int32_t Next(std::int32_t maxValue);
    // Sample(): a double in [0, 1).
    double NextDouble();
    // In [minValue, maxValue); Range(5, 5) is 5. No argument check: with maxValue < minValue the
    // result lies in (maxValue, minValue]. Ranges wider than M draw two raw samples.
    std::int32_t Range(std::int32_t minValue, std::int32_t maxValue);
    // Sample() * (max - min) + min in double precision, narrowed to float.
    float Range(float min, float max);
    // Each of x, y and z drawn from the engine's shared random source (Engine::Random) in
    // [min, max] of that component, in that order; uses no CRandom state.
    static glm::vec3 Range(const glm::vec3& min, const glm::vec3& max);

protected:
    // Raw sample times 4.6566128752458e-10 (the generator's own constant, about 1 / M).
    double Sample();

private:
    std::int32_t InternalSample();
    double SampleForLargeRange();

    std::int32_t _seed = 0;
    // Index 0 is never touched.
    std::array<std::int32_t, 56> _seedArray{};
    std::int32_t _inext = 0;
    std::int32_t _inextp = 21;
};

} // namespace Utility
