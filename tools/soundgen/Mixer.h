#pragma once
// Mono sample buffers and what is done to whole buffers: mixing, echo, reverb, loop closing,
// normalising.
#include <vector>

namespace SoundGen {

constexpr int SampleRate = 44100;

using Buffer = std::vector<float>;

inline int Frames(float seconds) {
    return static_cast<int>(seconds * static_cast<float>(SampleRate) + 0.5f);
}
inline float Seconds(int frame) {
    return static_cast<float>(frame) / static_cast<float>(SampleRate);
}

Buffer Silence(float seconds);
// Adds `source` × gain into `target` from `atSeconds`; grows target if needed.
void MixInto(Buffer& target, const Buffer& source, float atSeconds, float gain);
// Feedback delay line.
void Echo(Buffer& buffer, float delaySeconds, float feedback, float wet);
// A small Schroeder room: four combs into two all-passes. `size` in [0, 1].
void Reverb(Buffer& buffer, float size, float wet);
// Removes the constant offset a mix picks up (pulse waves, one-sided envelopes), which wastes
// headroom and clicks where a sound starts or stops: a one-pole high-pass at about 20 Hz.
void BlockDc(Buffer& buffer);
// The same for a closed loop: the filter first runs once over the loop, so it enters the loop in
// the state it leaves it in and the seam stays clean.
void BlockDcLooped(Buffer& buffer);
// Scales so the loudest sample is `peak`.
void Normalize(Buffer& buffer, float peak);
// Gentle saturation so summed layers never clip hard.
void SoftClip(Buffer& buffer, float drive);
// Short fades at both ends so one-shots start and stop without a click.
void FadeEdges(Buffer& buffer, float fadeInSeconds, float fadeOutSeconds);
// Closes a loop: the buffer holds loopSeconds plus a tail rendered past the loop point; the tail is
// cross-faded into the start and cut, so the last sample runs into the first without a seam.
void CloseLoop(Buffer& buffer, float loopSeconds, float crossfadeSeconds);

} // namespace SoundGen
