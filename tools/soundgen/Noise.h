#pragma once
// Seeded white noise, so every build writes the same files.
#include <cstdint>

namespace SoundGen {

class Noise {
public:
    explicit Noise(std::uint32_t seed) : _state(seed != 0 ? seed : 0x9E3779B9u) {}

    // Uniform in [-1, 1].
    float Next() {
        // xorshift32
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<float>(_state) / 2147483648.0f - 1.0f;
    }
    // Uniform in [0, 1].
    float Unit() { return 0.5f * (Next() + 1.0f); }

private:
    std::uint32_t _state;
};

} // namespace SoundGen
