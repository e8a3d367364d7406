#pragma once
// Notes and drums for the music loops, each rendered into its own buffer.
#include "tools/soundgen/Mixer.h"

#include <cstdint>

namespace SoundGen {

// Two detuned saws through a soft low-pass: a warm chord pad note.
Buffer Pad(int midiNote, float seconds);
// Sine plus a touch of filtered saw, plucky envelope.
Buffer Bass(int midiNote, float seconds);
// A short bright triangle pluck for arpeggios and melodies.
Buffer Pluck(int midiNote, float seconds);
// Drums; `seed` varies the noise between hits.
Buffer Kick();
Buffer Snare(std::uint32_t seed);
Buffer HiHat(std::uint32_t seed);

} // namespace SoundGen
