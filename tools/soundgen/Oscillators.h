#pragma once
// Phase-accumulating oscillators. Saw and square use polyBLEP edges so high notes and sweeps don't
// alias into hiss.
#include <cmath>
#include <numbers>

namespace SoundGen {

enum class Wave { Sine, Triangle, Saw, Square };

class Oscillator {
public:
    explicit Oscillator(Wave wave, float pulseWidth = 0.5f) : _wave(wave), _pulseWidth(pulseWidth) {}

    // One sample at the given frequency (may change every sample, for sweeps and vibrato).
    float Next(float frequency, float sampleRate);
    void Reset(float phase = 0.0f) { _phase = phase; }

private:
    Wave _wave;
    float _pulseWidth;
    float _phase = 0.0f; // [0, 1)
};

inline float Sine(float phase01) {
    return std::sin(2.0f * std::numbers::pi_v<float> * phase01);
}

// Equal temperament, A4 = 440 Hz, MIDI note numbers.
inline float NoteFrequency(int midiNote) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f);
}

} // namespace SoundGen
