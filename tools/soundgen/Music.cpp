// The two music loops: a relaxed lobby tune and a driving level tune, each eight bars over a
// four-chord progression, closed into a seamless loop with the reverb tail wrapped around.
#include "tools/soundgen/Instruments.h"
#include "tools/soundgen/Sounds.h"

#include <algorithm>
#include <array>

namespace SoundGen {
namespace {

struct Song {
    float Bpm;
    std::array<std::array<int, 3>, 4> Chords; // MIDI notes, one chord per two bars
    std::array<int, 8> Arpeggio;              // chord-tone indices (0-2, +3 = octave up) per eighth note
    bool DrivingDrums;
};

int ChordTone(const std::array<int, 3>& chord, int index) {
    return chord[static_cast<std::size_t>(index % 3)] + 12 * (index / 3);
}

Rendered RenderSong(const Song& song) {
    const float beat = 60.0f / song.Bpm;
    const float bar = 4.0f * beat;
    const float loop = 8.0f * bar;
    const float tail = 2.0f;
    Buffer left = Silence(loop + tail);
    Buffer right = Silence(loop + tail);
    // Everything played twice, the second time shifted one loop later, so the tail of the last bar
    // is also heard over the first one: CloseLoop then cuts at the loop point.
    for (int pass = 0; pass < 2; ++pass) {
        const float offset = static_cast<float>(pass) * loop;
        for (int barIndex = 0; barIndex < 8; ++barIndex) {
            const auto& chord = song.Chords[static_cast<std::size_t>(barIndex / 2)];
            const float barStart = offset + static_cast<float>(barIndex) * bar;
            if (barStart > loop + tail) {
                break;
            }
            if (barIndex % 2 == 0) {
                for (std::size_t n = 0; n < chord.size(); ++n) {
                    const Buffer pad = Pad(chord[n], 2.0f * bar - 0.2f);
                    MixInto(left, pad, barStart, n == 1 ? 0.10f : 0.14f);
                    MixInto(right, pad, barStart + 0.011f * static_cast<float>(n), n == 1 ? 0.14f : 0.10f);
                }
            }
            for (int b = 0; b < 4; ++b) {
                const float at = barStart + static_cast<float>(b) * beat;
                const int root = chord[0] - 24;
                const Buffer bass = Bass(song.DrivingDrums && b % 2 == 1 ? root + 12 : root, beat * 0.8f);
                MixInto(left, bass, at, 0.30f);
                MixInto(right, bass, at, 0.30f);
                if (song.DrivingDrums || b % 2 == 0) {
                    const Buffer kick = Kick();
                    MixInto(left, kick, at, 0.55f);
                    MixInto(right, kick, at, 0.55f);
                }
                if (b % 2 == 1) {
                    const Buffer snare = Snare(static_cast<std::uint32_t>(barIndex * 4 + b + 1));
                    MixInto(left, snare, at, song.DrivingDrums ? 0.30f : 0.16f);
                    MixInto(right, snare, at, song.DrivingDrums ? 0.30f : 0.16f);
                }
            }
            for (int e = 0; e < 8; ++e) {
                const float at = barStart + static_cast<float>(e) * beat * 0.5f;
                const Buffer pluck =
                    Pluck(ChordTone(chord, song.Arpeggio[static_cast<std::size_t>(e)]) + 12, beat * 0.4f);
                // Alternate the plucks a little left and right for width.
                MixInto(left, pluck, at, e % 2 == 0 ? 0.16f : 0.08f);
                MixInto(right, pluck, at, e % 2 == 0 ? 0.08f : 0.16f);
                if (song.DrivingDrums || e % 2 == 1) {
                    const Buffer hat = HiHat(static_cast<std::uint32_t>(1000 + barIndex * 8 + e));
                    MixInto(left, hat, at, 0.10f);
                    MixInto(right, hat, at, 0.12f);
                }
            }
        }
    }
    Reverb(left, 0.6f, 0.18f);
    Reverb(right, 0.65f, 0.18f);
    CloseLoop(left, loop, 0.02f);
    CloseLoop(right, loop, 0.02f);
    BlockDcLooped(left);
    BlockDcLooped(right);
    SoftClip(left, 1.2f);
    SoftClip(right, 1.2f);
    // The same gain on both channels keeps the stereo picture.
    Buffer both = left;
    both.insert(both.end(), right.begin(), right.end());
    float peak = 0.0f;
    for (float s : both) {
        peak = std::max(peak, s < 0.0f ? -s : s);
    }
    const float gain = peak > 0.0f ? 0.8f / peak : 1.0f;
    for (float& s : left) {
        s *= gain;
    }
    for (float& s : right) {
        s *= gain;
    }
    return Rendered{left, right, true};
}

} // namespace

// C major, I-vi-IV-V, easy tempo.
Rendered MusicLobbyLoop() {
    return RenderSong(Song{
        96.0f, {{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}}, {0, 1, 2, 3, 2, 1, 0, 1}, false});
}

// A minor, i-VI-III-VII, faster, with full drums.
Rendered MusicLevelLoop() {
    return RenderSong(Song{
        128.0f, {{{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}}}, {0, 2, 1, 3, 0, 2, 4, 2}, true});
}

} // namespace SoundGen
