// One-shot effects.
#include "tools/soundgen/Envelope.h"
#include "tools/soundgen/Filter.h"
#include "tools/soundgen/Noise.h"
#include "tools/soundgen/Oscillators.h"
#include "tools/soundgen/Sounds.h"

#include <array>
#include <cmath>

namespace SoundGen {
namespace {
constexpr float Rate = static_cast<float>(SampleRate);

// Shapes a mono one-shot the same way every time: room, no offset, level, clean edges.
Buffer Finish(Buffer buffer, float reverb, float peak) {
    // With zero reverb the buffer keeps its length and stays dry, as UiClick relies on.
    if (reverb > 0.0f) {
        // Reverb works in place and does not lengthen its buffer, so 0.4 s of silence (17640
        // frames) is added first to give the room somewhere to ring out.
        buffer.resize(buffer.size() + static_cast<std::size_t>(Frames(0.4f)), 0.0f);
        Reverb(buffer, 0.4f, reverb);
    }
    // The order matters from here. Removing the offset changes the peak, so the level is set
    // afterwards, and the fades come last so that both ends finish at exactly zero.
    BlockDc(buffer);
    Normalize(buffer, peak);
    FadeEdges(buffer, 0.001f, 0.02f);
    return buffer;
}
} // namespace

// A punchy body blow: a pitch-dropping thump under a burst of low-passed noise.
Buffer Hit(int variant) {
    Buffer out = Silence(0.3f);
    Noise noise(100u + static_cast<std::uint32_t>(variant));
    Oscillator thump(Wave::Sine);
    StateVariableFilter filter(FilterMode::LowPass, 0.2f);
    // Variant 0 settles at 90 Hz after starting at 198 Hz (90 × 2.2); variant 2 falls from 264 Hz
    // to 120 Hz.
    const float base = 90.0f + 15.0f * static_cast<float>(variant);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        const float body =
            thump.Next(Glide(t, 0.09f, base * 2.2f, base), Rate) * Percussive(t, 0.001f, 0.05f);
        // The cutoff closes while the level drops, so the slap darkens as it fades. With a 20 ms
        // half-life it is down to 1/32 by the time the 0.1 s sweep ends.
        const float slap = filter.Process(noise.Next(), Glide(t, 0.1f, 5000.0f, 600.0f), Rate) *
                           Percussive(t, 0.0005f, 0.02f);
        out[i] = body + 0.8f * slap;
    }
    // Saturating before Finish thickens the sum without deciding its final level. With drive 2 a
    // sample of 0.5 rises to about 0.79 while 1.0 stays 1.0.
    SoftClip(out, 2.0f);
    return Finish(out, 0.08f, 0.9f);
}

// A short grunt: a saw at speech pitch through two vowel formants, pitch falling.
Buffer HitVoice(int variant) {
    static constexpr std::array<std::array<float, 2>, 3> vowels = {
        {{700.0f, 1100.0f}, {500.0f, 900.0f}, {600.0f, 1700.0f}}};
    // Variants wrap around the table, so 3 uses the first vowel again. The variant must not be
    // negative, because a negative remainder would become a huge index.
    const auto& formants = vowels[static_cast<std::size_t>(variant % 3)];
    Buffer out = Silence(0.32f);
    Oscillator glottis(Wave::Saw);
    StateVariableFilter f1(FilterMode::BandPass, 0.85f);
    StateVariableFilter f2(FilterMode::BandPass, 0.85f);
    Noise breath(200u + static_cast<std::uint32_t>(variant));
    // Pitch still rises with the variant after the vowels wrap. Variant 0 glides from 195 Hz (150
    // × 1.3) down to 120 Hz (150 × 0.8).
    const float pitch = 150.0f + 20.0f * static_cast<float>(variant);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        // The sine argument is in radians, so 38 per second is about 6 Hz, bending the pitch by 2%
        // either way.
        const float vibrato = 1.0f + 0.02f * std::sin(t * 38.0f);
        const float source =
            glottis.Next(Glide(t, 0.3f, pitch * 1.3f, pitch * 0.8f) * vibrato, Rate) + 0.15f * breath.Next();
        // Both formant filters take the same source side by side. Chaining them would leave
        // little, as the second would get just what the first let through.
        const float voiced =
            f1.Process(source, formants[0], Rate) + 0.6f * f2.Process(source, formants[1], Rate);
        // Release starts at 0.16 s and lasts 0.12 s, so the voice is silent from 0.28 s, inside
        // the 0.32 s buffer.
        out[i] = voiced * Adsr{0.015f, 0.08f, 0.6f, 0.12f}.At(t, 0.16f);
    }
    return Finish(out, 0.12f, 0.8f);
}

// A falling square/saw zap with a quick echo.
Buffer LaserShot(int variant) {
    Buffer out = Silence(0.35f);
    Oscillator zap(variant == 1 ? Wave::Saw : Wave::Square, 0.3f);
    Oscillator wobble(Wave::Sine);
    StateVariableFilter filter(FilterMode::LowPass, 0.5f);
    // Variant 1 pairs the saw with a higher start; other values share the square and 1800 Hz.
    const float from = variant == 1 ? 2400.0f : 1800.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        // The glide is exponential, so half way through, at 0.11 s, the 1800 Hz version is already
        // near 569 Hz. The 30 Hz wobble moves that by 3% either way.
        const float f = Glide(t, 0.22f, from, 180.0f) * (1.0f + 0.03f * wobble.Next(30.0f, Rate));
        out[i] = filter.Process(zap.Next(f, Rate), 6000.0f, Rate) * Percussive(t, 0.002f, 0.07f);
    }
    // Repeats come 70 ms apart at 0.4, then 0.14 (0.4 × 0.35) of the dry level. Echo adds no
    // length, so those past 0.35 s are lost; running it before Finish sends the repeats through
    // the reverb too.
    Echo(out, 0.07f, 0.35f, 0.4f);
    return Finish(out, 0.1f, 0.75f);
}

// Metal plates giving way: inharmonic partials ringing out over a bright crunch.
Buffer ArmorBreak() {
    Buffer out = Silence(0.9f);
    static constexpr std::array<float, 6> partials = {523.0f, 1187.0f, 1730.0f, 2511.0f, 3302.0f, 4470.0f};
    // Entry p here plays partials[p], so a new partial needs its own oscillator in this list.
    std::array<Oscillator, partials.size()> rings{Oscillator(Wave::Sine), Oscillator(Wave::Sine),
                                                  Oscillator(Wave::Sine), Oscillator(Wave::Sine),
                                                  Oscillator(Wave::Sine), Oscillator(Wave::Sine)};
    Noise noise(300u);
    StateVariableFilter crunch(FilterMode::HighPass, 0.3f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        float ring = 0.0f;
        for (std::size_t p = 0; p < partials.size(); ++p) {
            // Higher partials die sooner, as in struck metal: the half-life is 0.25 s for the
            // first and 0.25 / 3, about 0.083 s, for the sixth.
            ring += rings[p].Next(partials[p], Rate) *
                    Percussive(t, 0.001f, 0.25f / (1.0f + 0.4f * static_cast<float>(p)));
        }
        const float grit = crunch.Process(noise.Next(), 2500.0f, Rate) * Percussive(t, 0.0005f, 0.04f);
        // A second, smaller crack as the pieces fall.
        const float fall = crunch.Process(noise.Next(), 4000.0f, Rate) * Percussive(t - 0.18f, 0.001f, 0.03f);
        out[i] = 0.35f * ring + grit + 0.5f * fall;
    }
    return Finish(out, 0.2f, 0.85f);
}

// Splintering wood: several band-passed noise cracks and a hollow low knock.
Buffer BoxBreak() {
    Buffer out = Silence(0.7f);
    Noise noise(400u);
    StateVariableFilter wood(FilterMode::BandPass, 0.6f);
    Oscillator knock(Wave::Sine);
    static constexpr std::array<float, 5> cracks = {0.0f, 0.035f, 0.08f, 0.14f, 0.23f};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        float level = 0.0f;
        for (std::size_t c = 0; c < cracks.size(); ++c) {
            // Percussive returns zero for negative time, which keeps a crack silent until its
            // onset. Later ones are weaker, divided by 1, 1.5, 2, 2.5 and 3, and overlapping tails
            // add up in one level.
            level += Percussive(t - cracks[c], 0.0005f, 0.018f) / (1.0f + 0.5f * static_cast<float>(c));
        }
        // The band slides from 1800 Hz to 1000 Hz over the first third of a second, then fmin
        // holds it there. Later cracks therefore sound duller than the first.
        const float splinter =
            wood.Process(noise.Next(), 1800.0f - 800.0f * std::fmin(t * 3.0f, 1.0f), Rate) * level;
        const float hollow = knock.Next(Glide(t, 0.1f, 180.0f, 110.0f), Rate) * Percussive(t, 0.001f, 0.06f);
        out[i] = 2.0f * splinter + 0.7f * hollow;
    }
    return Finish(out, 0.15f, 0.85f);
}

// The classic two-note blip: B5 then E6.
Buffer CoinPickup() {
    Buffer out = Silence(0.45f);
    Oscillator tone(Wave::Square, 0.5f);
    StateVariableFilter soften(FilterMode::LowPass, 0.1f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        const float f = t < 0.07f ? NoteFrequency(83) : NoteFrequency(88);
        // A zero attack makes Percussive start at 1.0, matching the flat level of the first note,
        // so the envelope does not dip where the pitch changes.
        const float env = t < 0.07f ? 1.0f : Percussive(t - 0.07f, 0.0f, 0.09f);
        out[i] = soften.Process(tone.Next(f, Rate), 7000.0f, Rate) * env;
    }
    Echo(out, 0.09f, 0.25f, 0.25f);
    return Finish(out, 0.1f, 0.6f);
}

namespace {
// Renders the notes one by one into their own buffers and mixes them `step` seconds apart, so
// earlier notes ring on under later ones. The last is held for `noteLength` and released over
// `tail`; the others are plucked and decay by themselves.
Buffer Arpeggio(const int* notes, int count, float step, float noteLength, float tail) {
    // This leaves one spare step after the last note: WinSting gets 1.66 s, while its seventh note
    // starts at 0.48 s and ends at 1.58 s.
    Buffer out = Silence(step * static_cast<float>(count) + noteLength + tail);
    for (int n = 0; n < count; ++n) {
        Buffer note = Silence(noteLength + tail);
        Oscillator a(Wave::Triangle);
        Oscillator b(Wave::Square, 0.3f);
        StateVariableFilter filter(FilterMode::LowPass, 0.2f);
        const float f = NoteFrequency(notes[n]);
        const bool last = n == count - 1;
        for (std::size_t i = 0; i < note.size(); ++i) {
            const float t = Seconds(static_cast<int>(i));
            // Using `tail` as the release brings the held note to zero just as its buffer ends.
            const float env =
                last ? Adsr{0.005f, 0.2f, 0.6f, tail}.At(t, noteLength) : Percussive(t, 0.004f, 0.12f);
            // The square runs 0.3% sharp, giving a slow beat against the triangle: 1.5 times a
            // second at 500 Hz.
            note[i] = filter.Process(a.Next(f, Rate) + 0.25f * b.Next(f * 1.003f, Rate), 4000.0f, Rate) * env;
        }
        MixInto(out, note, step * static_cast<float>(n), 1.0f);
    }
    return out;
}
} // namespace

// A rising major arpeggio that lands on a held high chord tone.
Buffer WinSting() {
    static constexpr int notes[] = {60, 64, 67, 72, 76, 79, 84};
    // The pointer carries no length, so the count must be kept in step with the array.
    Buffer out = Arpeggio(notes, 7, 0.08f, 0.7f, 0.4f);
    // The delay is two 0.08 s steps, so repeats fall on the beat of later notes.
    Echo(out, 0.16f, 0.3f, 0.3f);
    return Finish(out, 0.3f, 0.8f);
}

// Falling minor steps, slightly flat, ending low.
Buffer FailSting() {
    static constexpr int notes[] = {67, 63, 60, 55};
    Buffer out = Arpeggio(notes, 4, 0.22f, 0.8f, 0.4f);
    return Finish(out, 0.35f, 0.75f);
}

// A single sine tick dropping from 2200 Hz to 1200 Hz in 20 ms.
Buffer UiClick() {
    Buffer out = Silence(0.06f);
    Oscillator tick(Wave::Sine);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        out[i] = tick.Next(Glide(t, 0.02f, 2200.0f, 1200.0f), Rate) * Percussive(t, 0.0005f, 0.008f);
    }
    // The closing fade starts at 40 ms, five half-lives in, when the tick is already down to 1/32.
    return Finish(out, 0.0f, 0.6f);
}

// A rising, breathy whoosh with a shimmer on top: the soul crossing over.
Buffer SoulPull() {
    Buffer out = Silence(0.9f);
    Noise noise(500u);
    StateVariableFilter air(FilterMode::BandPass, 0.7f);
    Oscillator shimmer(Wave::Sine);
    Oscillator shimmer2(Wave::Sine);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        // Attack and decay take 0.5 s together, exactly when release begins, so there is no
        // plateau and the sound is silent from 0.8 s.
        const float env = Adsr{0.3f, 0.2f, 0.8f, 0.3f}.At(t, 0.5f);
        const float f = Glide(t, 0.8f, 300.0f, 1400.0f);
        // One gliding frequency drives the three layers, so they rise together: the noise band an
        // octave above it, the second sine a fifth above.
        out[i] = (air.Process(noise.Next(), f * 2.0f, Rate) + 0.25f * shimmer.Next(f, Rate) +
                  0.15f * shimmer2.Next(f * 1.5f, Rate)) *
                 env;
    }
    return Finish(out, 0.3f, 0.7f);
}

// A low falling groan under a thud.
Buffer EnemyDeath() {
    Buffer out = Silence(0.8f);
    Oscillator groan(Wave::Saw);
    StateVariableFilter filter(FilterMode::LowPass, 0.4f);
    Noise noise(600u);
    StateVariableFilter thudFilter(FilterMode::LowPass, 0.1f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        const float voice = filter.Process(groan.Next(Glide(t, 0.6f, 180.0f, 70.0f), Rate), 900.0f, Rate) *
                            Adsr{0.02f, 0.2f, 0.5f, 0.3f}.At(t, 0.35f);
        // The thud waits until 0.25 s, while the groan is still sounding. A 300 Hz low-pass lets
        // little of the noise through, hence the gain of 3 in the mix.
        const float thud =
            thudFilter.Process(noise.Next(), 300.0f, Rate) * Percussive(t - 0.25f, 0.001f, 0.06f);
        out[i] = voice + 3.0f * thud;
    }
    return Finish(out, 0.2f, 0.85f);
}

// An electric discharge: a mains buzz swelling into random crackling zaps.
Buffer TowerDischarge() {
    Buffer out = Silence(1.2f);
    Oscillator hum(Wave::Saw);
    Oscillator hum2(Wave::Square, 0.5f);
    Noise noise(700u);
    // A separate generator keeps spark timing independent of how many noise samples the sound
    // itself draws.
    Noise timing(701u);
    StateVariableFilter spark(FilterMode::HighPass, 0.4f);
    StateVariableFilter body(FilterMode::LowPass, 0.5f);
    float zap = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        const float swell = Adsr{0.25f, 0.2f, 0.8f, 0.35f}.At(t, 0.8f);
        // The threshold follows the swell, so sparks get more likely as it builds and rarer as it
        // fades. A spark resets the level to 1 instead of adding to it, so close sparks don't
        // stack up.
        if (timing.Unit() < 0.0015f * swell) {
            zap = 1.0f; // a new spark
        }
        // Applied per sample, this halves the spark in about 462 samples, or 10 ms at 44.1 kHz;
        // another sample rate would change that time.
        zap *= 0.9985f;
        // A spark also opens the buzz filter, from 1200 Hz up to 3700 Hz, so the hum brightens
        // with the crackle.
        const float buzz = body.Process(hum.Next(100.0f, Rate) + 0.5f * hum2.Next(150.0f, Rate),
                                        1200.0f + 2500.0f * zap, Rate);
        const float crackle = spark.Process(noise.Next(), 3000.0f, Rate) * zap;
        out[i] = 0.5f * buzz * swell + crackle;
    }
    SoftClip(out, 1.5f);
    return Finish(out, 0.15f, 0.85f);
}

} // namespace SoundGen
