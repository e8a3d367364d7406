/*
 * Turns a per-sample frequency into a waveform by stepping a phase kept between calls, and rounds
 * the jumps of saw and square.
 */
#include "tools/soundgen/Oscillators.h"

namespace SoundGen {
namespace {
// Smooths a hard edge at phase 0 over one sample on either side.
float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}
} // namespace

float Oscillator::Next(float frequency, float sampleRate) {
    // Capping the step at half a cycle keeps PolyBlep's two zones from overlapping and lets one
    // subtraction wrap the phase.
    const float dt = std::fmin(std::fabs(frequency) / sampleRate, 0.5f);
    float value = 0.0f;
    switch (_wave) {
    case Wave::Sine:
        value = Sine(_phase);
        break;
    case Wave::Triangle:
        value = 1.0f - 4.0f * std::fabs(_phase - 0.5f);
        break;
    case Wave::Saw:
        // At phase 0 PolyBlep gives -1, so the sample is -1 + 1 = 0, midway through the jump.
        value = 2.0f * _phase - 1.0f - PolyBlep(_phase, dt);
        break;
    case Wave::Square: {
        value = _phase < _pulseWidth ? 1.0f : -1.0f;
        value += PolyBlep(_phase, dt);
        float shifted = _phase - _pulseWidth;
        if (shifted < 0.0f) {
            shifted += 1.0f;
        }
        value -= PolyBlep(shifted, dt);
        break;
    }
    }
    _phase += dt;
    if (_phase >= 1.0f) {
        _phase -= 1.0f;
    }
    return value;
}

} // namespace SoundGen
