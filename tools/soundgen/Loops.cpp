// Seamless loops: each is rendered past its loop point and closed with a cross-fade, and every
// modulation runs a whole number of cycles over the loop so nothing jumps at the seam.
#include "tools/soundgen/Envelope.h"
#include "tools/soundgen/Filter.h"
#include "tools/soundgen/Noise.h"
#include "tools/soundgen/Oscillators.h"
#include "tools/soundgen/Sounds.h"

#include <cmath>

namespace SoundGen {
namespace {
constexpr float Rate = static_cast<float>(SampleRate);
constexpr float LoopSeconds = 2.0f;
constexpr float Crossfade = 0.25f;

// A modulation that repeats `cycles` times per loop, in [-1, 1].
float Lfo(float t, int cycles) {
    return Sine(t * static_cast<float>(cycles) / LoopSeconds);
}

Buffer Close(Buffer buffer, float peak) {
    Reverb(buffer, 0.3f, 0.12f);
    CloseLoop(buffer, LoopSeconds, Crossfade);
    BlockDcLooped(buffer);
    Normalize(buffer, peak);
    return buffer;
}

template <typename SampleFn>
Buffer RenderLoop(SampleFn sample) {
    Buffer out = Silence(LoopSeconds + Crossfade);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = sample(Seconds(static_cast<int>(i)));
    }
    return out;
}
} // namespace

// A bright, steady beam: stacked detuned saws with a slow sweep.
Buffer RayAttackLoop() {
    Oscillator a(Wave::Saw), b(Wave::Saw), c(Wave::Sine);
    StateVariableFilter filter(FilterMode::LowPass, 0.6f);
    return Close(RenderLoop([&](float t) {
                     const float raw = a.Next(220.0f, Rate) + b.Next(221.5f, Rate) +
                                       0.8f * c.Next(880.0f + 20.0f * Lfo(t, 8), Rate);
                     return filter.Process(raw, 2200.0f + 1200.0f * Lfo(t, 2), Rate);
                 }),
                 0.7f);
}

// Roaring flame: low-passed noise with a flickering cutoff and crackles.
Buffer FireAttackLoop() {
    Noise noise(800u), crackles(801u);
    StateVariableFilter roar(FilterMode::LowPass, 0.3f);
    StateVariableFilter pop(FilterMode::BandPass, 0.5f);
    float crackle = 0.0f;
    return Close(RenderLoop([&](float t) {
                     if (crackles.Unit() < 0.0008f) {
                         crackle = 1.0f;
                     }
                     crackle *= 0.996f;
                     const float flicker = 900.0f + 500.0f * Lfo(t, 6) + 300.0f * Lfo(t, 13);
                     return roar.Process(noise.Next(), flicker, Rate) * 1.5f +
                            pop.Process(noise.Next(), 2500.0f, Rate) * crackle;
                 }),
                 0.75f);
}

// A rushing jet of water: band-passed noise with a gurgling resonance.
Buffer WaterAttackLoop() {
    Noise noise(900u);
    StateVariableFilter jet(FilterMode::BandPass, 0.4f);
    StateVariableFilter gurgle(FilterMode::BandPass, 0.85f);
    return Close(RenderLoop([&](float t) {
                     const float n = noise.Next();
                     return jet.Process(n, 1800.0f + 300.0f * Lfo(t, 3), Rate) +
                            0.5f * gurgle.Process(n, 500.0f + 250.0f * Lfo(t, 10), Rate);
                 }),
                 0.7f);
}

// A low, pulsing drone with a hollow whisper.
Buffer DarkAttackLoop() {
    Oscillator low(Wave::Saw), sub(Wave::Sine);
    Noise noise(1000u);
    StateVariableFilter filter(FilterMode::LowPass, 0.7f);
    StateVariableFilter whisper(FilterMode::BandPass, 0.8f);
    return Close(RenderLoop([&](float t) {
                     const float pulse = 0.6f + 0.4f * Lfo(t, 4);
                     const float drone =
                         filter.Process(low.Next(55.0f, Rate), 300.0f + 250.0f * Lfo(t, 1), Rate);
                     return (drone + sub.Next(55.0f, Rate)) * pulse +
                            0.4f * whisper.Process(noise.Next(), 700.0f + 200.0f * Lfo(t, 2), Rate);
                 }),
                 0.75f);
}

// The pulsating laser: a buzzing square gated eight times per second.
Buffer LaserAttackLoop() {
    Oscillator buzz(Wave::Square, 0.35f), high(Wave::Saw);
    StateVariableFilter filter(FilterMode::LowPass, 0.6f);
    return Close(RenderLoop([&](float t) {
                     const float gate = 0.5f + 0.5f * Lfo(t, 16);
                     const float raw =
                         buzz.Next(330.0f, Rate) + 0.4f * high.Next(990.0f + 30.0f * Lfo(t, 4), Rate);
                     return filter.Process(raw, 1500.0f + 2500.0f * gate, Rate) * (0.3f + 0.7f * gate * gate);
                 }),
                 0.7f);
}

// Hydrant spray: hissing high-passed noise with a slight wavering.
Buffer HydrantSprayLoop() {
    Noise noise(1100u);
    StateVariableFilter hiss(FilterMode::HighPass, 0.2f);
    StateVariableFilter body(FilterMode::BandPass, 0.3f);
    return Close(RenderLoop([&](float t) {
                     const float n = noise.Next();
                     return (hiss.Process(n, 2500.0f, Rate) + 0.6f * body.Process(n, 900.0f, Rate)) *
                            (0.85f + 0.15f * Lfo(t, 5));
                 }),
                 0.65f);
}

} // namespace SoundGen
