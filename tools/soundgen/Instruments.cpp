/*
 * Renders single notes and drum hits by stepping oscillators, noise and filters one sample at a
 * time and multiplying by an envelope. The generators and filters are created afresh in each call,
 * so notes share no state and can be rendered in any order. Samples must be computed in sequence,
 * because the filters carry state from one to the next. Levels are left as they fall, without
 * normalising, so layered results may exceed 1.
 */
#include "tools/soundgen/Instruments.h"

#include "tools/soundgen/Envelope.h"
#include "tools/soundgen/Filter.h"
#include "tools/soundgen/Noise.h"
#include "tools/soundgen/Oscillators.h"

namespace SoundGen {
namespace {
constexpr float Rate = static_cast<float>(SampleRate);
}

// `seconds` is when release begins; the buffer runs 0.6 s longer to hold it.
Buffer Pad(int midiNote, float seconds) {
    const Adsr env{0.25f, 0.4f, 0.7f, 0.6f};
    Buffer out = Silence(env.TotalLength(seconds));
    Oscillator a(Wave::Saw);
    Oscillator b(Wave::Saw);
    StateVariableFilter filter(FilterMode::LowPass, 0.2f);
    const float f = NoteFrequency(midiNote);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        // The saws sit 0.4% above and below the note, so at 440 Hz they beat about 3.5 times a
        // second.
        const float raw = 0.5f * (a.Next(f * 1.004f, Rate) + b.Next(f * 0.996f, Rate));
        // The envelope drives brightness as well as level: the cutoff peaks at 1400 Hz and rests
        // at 1250 Hz during sustain.
        out[i] = filter.Process(raw, 900.0f + 500.0f * env.At(t, seconds), Rate) * env.At(t, seconds);
    }
    return out;
}

// The buffer outlasts `seconds` by the 0.08 s release.
Buffer Bass(int midiNote, float seconds) {
    const Adsr env{0.005f, 0.15f, 0.6f, 0.08f};
    Buffer out = Silence(env.TotalLength(seconds));
    Oscillator sine(Wave::Sine);
    Oscillator saw(Wave::Saw);
    StateVariableFilter filter(FilterMode::LowPass, 0.3f);
    const float f = NoteFrequency(midiNote);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        // Just the saw is filtered, so the sine keeps the fundamental at full strength even for
        // notes above the 400 Hz cutoff.
        const float tone = sine.Next(f, Rate) + 0.35f * filter.Process(saw.Next(f, Rate), 400.0f, Rate);
        out[i] = tone * env.At(t, seconds);
    }
    return out;
}

Buffer Pluck(int midiNote, float seconds) {
    Buffer out = Silence(seconds + 0.3f);
    Oscillator tri(Wave::Triangle);
    Oscillator square(Wave::Square, 0.25f);
    StateVariableFilter filter(FilterMode::LowPass, 0.1f);
    const float f = NoteFrequency(midiNote);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        const float raw = tri.Next(f, Rate) + 0.3f * square.Next(f, Rate);
        // The cutoff falls from 5600 Hz to 3100 Hz in the first 50 ms, faster than the level, so
        // the bright edge goes first.
        out[i] = filter.Process(raw, 600.0f + 5000.0f * Percussive(t, 0.0f, 0.05f), Rate) *
                 Percussive(t, 0.003f, 0.12f);
    }
    return out;
}

// The pitch drop ends at 80 ms with the level still near 0.45, leaving an audible 48 Hz tail.
Buffer Kick() {
    Buffer out = Silence(0.35f);
    Oscillator body(Wave::Sine);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        out[i] = body.Next(Glide(t, 0.08f, 150.0f, 48.0f), Rate) * Percussive(t, 0.001f, 0.07f);
    }
    return out;
}

// The noise outlasts the drum tone: after 90 ms it is at a quarter and the tone at an eighth.
Buffer Snare(std::uint32_t seed) {
    Buffer out = Silence(0.25f);
    Noise noise(seed);
    Oscillator body(Wave::Triangle);
    StateVariableFilter filter(FilterMode::BandPass, 0.3f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        const float rattle = filter.Process(noise.Next(), 3500.0f, Rate) * Percussive(t, 0.001f, 0.045f);
        const float tone = body.Next(Glide(t, 0.05f, 240.0f, 170.0f), Rate) * Percussive(t, 0.001f, 0.03f);
        out[i] = 1.6f * rattle + 0.6f * tone;
    }
    return out;
}

// The 80 ms buffer covers just over five half-lives of the 15 ms decay.
Buffer HiHat(std::uint32_t seed) {
    Buffer out = Silence(0.08f);
    Noise noise(seed);
    StateVariableFilter filter(FilterMode::HighPass, 0.2f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        out[i] = filter.Process(noise.Next(), 7000.0f, Rate) * Percussive(t, 0.0005f, 0.015f);
    }
    return out;
}

} // namespace SoundGen
