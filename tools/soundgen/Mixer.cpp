/*
 * Creates sample buffers and processes them in place, turning times into frame counts at the fixed
 * sample rate. Filter and delay state lives inside each call, so effects start from silence and
 * nothing carries over between buffers. Echo and Reverb keep the length, so callers add room for a
 * tail beforehand, while MixInto may grow its target and CloseLoop sets an exact length. Level
 * changes belong after the effects that alter the peak.
 */
#include "tools/soundgen/Mixer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace SoundGen {

// Negative lengths give an empty buffer.
Buffer Silence(float seconds) {
    return Buffer(static_cast<std::size_t>(std::max(Frames(seconds), 0)), 0.0f);
}

// The two buffers must be distinct, since growing the target would otherwise change the source
// while it is read. A negative time is treated as zero, without skipping any of the source.
void MixInto(Buffer& target, const Buffer& source, float atSeconds, float gain) {
    const std::size_t start = static_cast<std::size_t>(std::max(Frames(atSeconds), 0));
    if (target.size() < start + source.size()) {
        target.resize(start + source.size(), 0.0f);
    }
    for (std::size_t i = 0; i < source.size(); ++i) {
        target[start + i] += source[i] * gain;
    }
}

void Echo(Buffer& buffer, float delaySeconds, float feedback, float wet) {
    // At least one frame, so the line is not empty and the modulo below has a valid divisor.
    const std::size_t delay = static_cast<std::size_t>(std::max(Frames(delaySeconds), 1));
    Buffer line(delay, 0.0f);
    std::size_t at = 0;
    for (float& sample : buffer) {
        const float delayed = line[at];
        // Stored before the wet signal is added to the sample, so `wet` sets loudness without
        // affecting decay. An impulse of 1 with feedback 0.35 and wet 0.4 returns as 0.4, 0.14,
        // 0.049.
        line[at] = sample + delayed * feedback;
        sample += delayed * wet;
        at = (at + 1) % delay;
    }
}

namespace {
// A delay line whose feedback is smoothed, so high frequencies fade faster than low ones. Line
// must be sized before Process is called.
struct Comb {
    Buffer Line;
    std::size_t At = 0;
    float Damped = 0.0f;
    float Process(float input, float feedback, float damping) {
        const float out = Line[At];
        Damped = out * (1.0f - damping) + Damped * damping;
        Line[At] = input + Damped * feedback;
        At = (At + 1) % Line.size();
        return out;
    }
};
// Thickens the combs' output: an impulse of 1 gives -1 at once, then 1, 0.5, 0.25, one line length
// apart. Line needs a size first here too.
struct AllPass {
    Buffer Line;
    std::size_t At = 0;
    float Process(float input) {
        const float delayed = Line[At];
        const float out = delayed - input;
        Line[At] = input + delayed * 0.5f;
        At = (At + 1) % Line.size();
        return out;
    }
};
} // namespace

void Reverb(Buffer& buffer, float size, float wet) {
    // Mutually prime delays (in samples at 44.1 kHz) so the echoes don't pile into a metallic ring.
    constexpr std::array<int, 4> combDelays = {1116, 1188, 1277, 1356};
    constexpr std::array<int, 2> allPassDelays = {556, 441};
    std::array<Comb, 4> combs;
    for (std::size_t i = 0; i < combs.size(); ++i) {
        combs[i].Line.assign(static_cast<std::size_t>(combDelays[i]), 0.0f);
    }
    std::array<AllPass, 2> allPasses;
    for (std::size_t i = 0; i < allPasses.size(); ++i) {
        allPasses[i].Line.assign(static_cast<std::size_t>(allPassDelays[i]), 0.0f);
    }
    // Clamping keeps feedback between 0.7 and 0.98, below 1, so the room dies away. A size of 0.4
    // gives 0.812.
    const float feedback = 0.7f + 0.28f * std::clamp(size, 0.0f, 1.0f);
    for (float& sample : buffer) {
        float room = 0.0f;
        for (Comb& comb : combs) {
            // Four combs are summed, so each takes a quarter of the input.
            room += comb.Process(sample * 0.25f, feedback, 0.3f);
        }
        for (AllPass& pass : allPasses) {
            room = pass.Process(room);
        }
        sample += room * wet;
    }
}

namespace {
// y[n] = x[n] - x[n-1] + R y[n-1]: zero gain at 0 Hz, -3 dB near (1 - R) * rate / 2pi.
class DcBlocker {
public:
    float Process(float input) {
        constexpr float R = 1.0f - 2.0f * std::numbers::pi_v<float> * 20.0f / static_cast<float>(SampleRate);
        // `_input` still holds the previous sample here and must be overwritten afterwards.
        _output = input - _input + R * _output;
        _input = input;
        return _output;
    }

private:
    float _input = 0.0f;
    float _output = 0.0f;
};
} // namespace

void BlockDc(Buffer& buffer) {
    DcBlocker blocker;
    for (float& sample : buffer) {
        sample = blocker.Process(sample);
    }
}

void BlockDcLooped(Buffer& buffer) {
    DcBlocker blocker;
    // Reads by value and drops the results, so the audio is unchanged and just the filter state is
    // primed. The filter's memory is around 350 samples, so a loop much longer than that leaves it
    // settled.
    for (float sample : buffer) {
        blocker.Process(sample);
    }
    for (float& sample : buffer) {
        sample = blocker.Process(sample);
    }
}

void Normalize(Buffer& buffer, float peak) {
    float loudest = 0.0f;
    for (float sample : buffer) {
        loudest = std::max(loudest, std::fabs(sample));
    }
    // A silent buffer is left alone, avoiding a division by zero. Otherwise a loudest sample of
    // 2.5 with peak 0.8 gives a gain of 0.32, and quiet buffers are raised the same way.
    if (loudest > 0.0f) {
        const float gain = peak / loudest;
        for (float& sample : buffer) {
            sample *= gain;
        }
    }
}

void SoftClip(Buffer& buffer, float drive) {
    // Dividing by this maps ±1 to ±1. Louder input can pass 1 slightly, up to about 1.04 for drive
    // 2. Drive must not be zero.
    const float norm = std::tanh(drive);
    for (float& sample : buffer) {
        sample = std::tanh(sample * drive) / norm;
    }
}

void FadeEdges(Buffer& buffer, float fadeInSeconds, float fadeOutSeconds) {
    const std::size_t fadeIn =
        std::min(buffer.size(), static_cast<std::size_t>(std::max(Frames(fadeInSeconds), 0)));
    const std::size_t fadeOut =
        std::min(buffer.size(), static_cast<std::size_t>(std::max(Frames(fadeOutSeconds), 0)));
    for (std::size_t i = 0; i < fadeIn; ++i) {
        buffer[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    }
    for (std::size_t i = 0; i < fadeOut; ++i) {
        // Counts back from the end, so the very last sample becomes zero. In a buffer shorter than
        // both fades together they overlap and multiply.
        buffer[buffer.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
    }
}

void CloseLoop(Buffer& buffer, float loopSeconds, float crossfadeSeconds) {
    const std::size_t loop = static_cast<std::size_t>(Frames(loopSeconds));
    // A fade longer than the loop would write beyond the part that is kept.
    const std::size_t fade = std::min(static_cast<std::size_t>(Frames(crossfadeSeconds)), loop);
    // Pads a short tail with silence so that buffer[loop + i] exists below.
    buffer.resize(std::max(buffer.size(), loop + fade), 0.0f);
    // Equal-power cross-fade: the tail past the loop point fades out over the loop's start while the
    // start fades in. Rendering past the end means the tail is what would follow the last sample.
    for (std::size_t i = 0; i < fade; ++i) {
        // The half-sample offset keeps the weights symmetric: a fade of 4 uses 0.125, 0.375, 0.625
        // and 0.875.
        const float k = (static_cast<float>(i) + 0.5f) / static_cast<float>(fade);
        const float in = std::sin(k * 1.5707963f);
        const float out = std::cos(k * 1.5707963f);
        buffer[i] = buffer[i] * in + buffer[loop + i] * out;
    }
    // The tail can be cut now that it has been blended into the start.
    buffer.resize(loop);
}

} // namespace SoundGen
