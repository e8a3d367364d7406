#pragma once
// Amplitude shapes as functions of time since the note started.
#include <algorithm>
#include <cmath>

namespace SoundGen {

// Attack, decay to the sustain level, hold until `length`, then release.
struct Adsr {
    float Attack = 0.005f;
    float Decay = 0.1f;
    float Sustain = 0.7f;
    float Release = 0.2f;

    float At(float t, float length) const {
        if (t < 0.0f) {
            return 0.0f;
        }
        float level;
        if (t < Attack) {
            level = t / Attack;
        } else if (t < Attack + Decay) {
            level = 1.0f - (1.0f - Sustain) * (t - Attack) / Decay;
        } else {
            level = Sustain;
        }
        if (t > length) {
            level *= std::max(0.0f, 1.0f - (t - length) / Release);
        }
        return level;
    }
    float TotalLength(float length) const { return length + Release; }
};

// A click-free attack then exponential decay: plucks, hits, breaks. `halfLife` in seconds.
inline float Percussive(float t, float attack, float halfLife) {
    if (t < 0.0f) {
        return 0.0f;
    }
    const float rise = attack > 0.0f ? std::min(1.0f, t / attack) : 1.0f;
    return rise * std::exp2(-t / halfLife);
}

// Linear interpolation between a start and end value over `duration` (for sweeps).
inline float Ramp(float t, float duration, float from, float to) {
    const float k = std::clamp(t / duration, 0.0f, 1.0f);
    return from + (to - from) * k;
}

// Exponential glide: natural for pitch sweeps.
inline float Glide(float t, float duration, float from, float to) {
    const float k = std::clamp(t / duration, 0.0f, 1.0f);
    return from * std::pow(to / from, k);
}

} // namespace SoundGen
