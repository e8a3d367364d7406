#pragma once
// Filters: a state-variable filter (low, band, high pass in one, cutoff may move per sample) and a
// one-pole smoother.
#include <algorithm>
#include <cmath>
#include <numbers>

namespace SoundGen {

enum class FilterMode { LowPass, BandPass, HighPass };

class StateVariableFilter {
public:
    StateVariableFilter(FilterMode mode, float resonance)
        : _mode(mode), _damping(2.0f * (1.0f - std::clamp(resonance, 0.0f, 0.95f))) {}

    float Process(float input, float cutoff, float sampleRate) {
        // Chamberlin form, run twice per sample for stability at higher cutoffs.
        const float f = 2.0f * std::sin(std::numbers::pi_v<float> * std::min(cutoff, sampleRate * 0.2f) /
                                        (2.0f * sampleRate));
        float out = 0.0f;
        for (int pass = 0; pass < 2; ++pass) {
            _low += f * _band;
            const float high = input - _low - _damping * _band;
            _band += f * high;
            out = _mode == FilterMode::LowPass ? _low : _mode == FilterMode::BandPass ? _band : high;
        }
        return out;
    }

private:
    FilterMode _mode;
    float _damping;
    float _low = 0.0f;
    float _band = 0.0f;
};

class OnePole {
public:
    float LowPass(float input, float cutoff, float sampleRate) {
        const float a = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * cutoff / sampleRate);
        _state += a * (input - _state);
        return _state;
    }

private:
    float _state = 0.0f;
};

} // namespace SoundGen
