/*
 * Decides whether a clip is sound and computes one channel's value at a given time. Sampling has
 * Gather pick the keys around that time, wrapped or clamped, and then holds a key, blends linearly
 * or runs Hermite over them. The samplers check nothing themselves: they divide by the spacing of
 * keys and wrap by the duration, so they rely on the strictly increasing times and positive
 * duration that ValidateClip enforces.
 */
#include "engine/animation/Clip.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Engine::Animation {

namespace {

// Shared by both SeamDistance overloads, so its meaning differs: 1 mm for positions, but for
// rotations a dot product of 0.999, which is about 5 degrees apart.
constexpr float LoopSeamTolerance = 1e-3f;

// An empty list passes, since a track may leave a channel out.
template <typename Key>
Result<void> ValidateKeys(const Clip& clip, std::span<const Key> keys, const std::string& field) {
    for (size_t k = 0; k < keys.size(); ++k) {
        const float t = keys[k].Time;
        // The isfinite test is needed because NaN compares false with both bounds and would slip
        // through.
        if (!std::isfinite(t) || t < 0.0f || t > clip.Duration) {
            return Result<void>::Failure(fmt::format("{}[{}].time: {} is outside the clip's 0..{} seconds",
                                                     field, k, t, clip.Duration));
        }
        // Equal times are refused too: two keys at the same time would make Gather divide by zero.
        if (k > 0 && t <= keys[k - 1].Time) {
            return Result<void>::Failure(fmt::format(
                "{}[{}].time: {} does not come after the previous key's {}", field, k, t, keys[k - 1].Time));
        }
    }
    return Result<void>::Success();
}

float SeamDistance(const PositionKey& a, const PositionKey& b) {
    return glm::length(a.Value - b.Value);
}
// q and -q are the same rotation, so the sign of the dot product is dropped. The result is 0 for
// equal rotations and 1 for rotations half a turn apart.
float SeamDistance(const RotationKey& a, const RotationKey& b) {
    return 1.0f - std::abs(glm::dot(glm::normalize(a.Value), glm::normalize(b.Value)));
}

template <typename Key>
Result<void> ValidateSeam(const Clip& clip, std::span<const Key> keys, const std::string& field) {
    // With no key exactly at 0 or at the duration there is nothing to match: Gather then
    // interpolates from the last key into the first key of the next period. The exact comparisons
    // mirror the ones Gather uses to drop the end key.
    if (!clip.Loop || keys.size() < 2 || keys.front().Time != 0.0f || keys.back().Time != clip.Duration) {
        return Result<void>::Success();
    }
    if (SeamDistance(keys.front(), keys.back()) > LoopSeamTolerance) {
        return Result<void>::Failure(
            fmt::format("{}[{}]: a looping track's key at the clip's end must match its key at 0", field,
                        keys.size() - 1));
    }
    return Result<void>::Success();
}

// Four consecutive keys around a clip time, with times made continuous across a loop seam.
template <typename Key>
struct Neighbourhood {
    // When Constant is set only A is filled in. Prev and Next hold default keys unless their flags
    // are set.
    Key Prev, A, B, Next;
    bool HasPrev = false, HasNext = false;
    bool Constant = false;
    float S = 0.0f; // 0 at A, 1 at B
};

// Needs at least one key. Key times in the result may lie outside 0..Duration for a looping clip,
// so that they still increase from Prev to Next.
template <typename Key>
Neighbourhood<Key> Gather(const Clip& clip, std::span<const Key> keys, float time) {
    Neighbourhood<Key> n;
    const int count = static_cast<int>(keys.size());
    // Index of the last of the first limit keys at or before t, or -1 when t precedes them all.
    const auto upper = [&](int limit, float t) {
        const auto it = std::upper_bound(keys.begin(), keys.begin() + limit, t,
                                         [](float v, const Key& k) { return v < k.Time; });
        return static_cast<int>(it - keys.begin()) - 1;
    };
    if (clip.Loop) {
        const float length = clip.Duration;
        // A key at the end repeats the key at 0; leave it out so the keys cover one period.
        const int period =
            (count > 1 && keys.front().Time == 0.0f && keys.back().Time == length) ? count - 1 : count;
        // One distinct key leaves nothing to interpolate, e.g. a track with keys only at 0 and at
        // the end.
        if (period == 1) {
            n.A = keys[0];
            n.Constant = true;
            return n;
        }
        // fmod keeps the sign of its input: in a 2 s clip, -0.25 stays -0.25 and the correction
        // makes it 1.75.
        float t = std::fmod(time, length);
        if (t < 0.0f) {
            t += length;
        }
        // Maps any index onto the period and shifts the key's time by whole periods. With 3 keys
        // over 2 s, j = -1 gives key 2 with its time less 2, and j = 3 gives key 0 with its time
        // plus 2. The negative branch rounds away from zero because integer division would
        // truncate.
        const auto at = [&](int j) {
            const int wraps = j >= 0 ? j / period : -((-j + period - 1) / period);
            Key k = keys[static_cast<size_t>(j - wraps * period)];
            k.Time += static_cast<float>(wraps) * length;
            return k;
        };
        // A time before the first key belongs to the span that began in the previous period. With
        // keys at 0.5 and 1.5 in a 2 s clip, t = 0.25 gives A at -0.5, B at 0.5 and S = 0.75.
        const int j = t < keys[0].Time ? -1 : upper(period, t);
        n.Prev = at(j - 1);
        n.A = at(j);
        n.B = at(j + 1);
        n.Next = at(j + 2);
        n.HasPrev = n.HasNext = true;
        n.S = (t - n.A.Time) / (n.B.Time - n.A.Time);
        return n;
    }
    if (count == 1 || time <= keys[0].Time) {
        n.A = keys[0];
        n.Constant = true;
        return n;
    }
    if (time >= keys[static_cast<size_t>(count - 1)].Time) {
        n.A = keys[static_cast<size_t>(count - 1)];
        n.Constant = true;
        return n;
    }
    // The two clamps above leave time strictly between the first and last keys, so key j + 1
    // exists.
    const int j = upper(count, time);
    n.A = keys[static_cast<size_t>(j)];
    n.B = keys[static_cast<size_t>(j + 1)];
    n.HasPrev = j > 0;
    n.HasNext = j + 2 < count;
    if (n.HasPrev) {
        n.Prev = keys[static_cast<size_t>(j - 1)];
    }
    if (n.HasNext) {
        n.Next = keys[static_cast<size_t>(j + 2)];
    }
    n.S = (time - n.A.Time) / (n.B.Time - n.A.Time);
    return n;
}

// Cubic Hermite with finite-difference tangents; a missing neighbour gives a flat tangent.
template <typename V>
V Hermite(const V& prev, const V& a, const V& b, const V& next, float tPrev, float tA, float tB, float tNext,
          bool hasPrev, bool hasNext, float s) {
    // Tangents are in units per second, so h scales them to the span. At s = 0.5 the weights are
    // 0.5 for a and b, h/8 for ma and -h/8 for mb.
    const float h = tB - tA;
    const V ma = hasPrev ? (b - prev) / (tB - tPrev) : V(0.0f);
    const V mb = hasNext ? (next - a) / (tNext - tA) : V(0.0f);
    const float s2 = s * s;
    const float s3 = s2 * s;
    return a * (2.0f * s3 - 3.0f * s2 + 1.0f) + ma * (h * (s3 - 2.0f * s2 + s)) +
           b * (-2.0f * s3 + 3.0f * s2) + mb * (h * (s3 - s2));
}

glm::vec4 AsVec(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
// Flips v into the hemisphere of to. Without it, a component-wise cubic between q and a nearly
// equal -q would pass close to zero and swing the bone the long way round.
glm::vec4 Aligned(const glm::vec4& v, const glm::vec4& to) {
    return glm::dot(v, to) < 0.0f ? -v : v;
}

} // namespace

// Stops at the first problem found. The caller adds the clip or file name to the message.
Result<void> ValidateClip(const Clip& clip) {
    if (clip.Name.empty()) {
        return Result<void>::Failure("name: a clip needs a name");
    }
    if (!std::isfinite(clip.Duration) || clip.Duration <= 0.0f) {
        return Result<void>::Failure(
            fmt::format("duration: {} is not a positive number of seconds", clip.Duration));
    }
    for (size_t i = 0; i < clip.Tracks.size(); ++i) {
        const ClipTrack& track = clip.Tracks[i];
        const std::string field = fmt::format("tracks[{}]", i);
        if (track.BonePath.empty()) {
            return Result<void>::Failure(field + ".bone: a track needs a bone path");
        }
        // A second track for the same bone would overwrite the first one's values during sampling.
        for (size_t j = 0; j < i; ++j) {
            if (clip.Tracks[j].BonePath == track.BonePath) {
                return Result<void>::Failure(
                    fmt::format("{}.bone: \"{}\" already has a track", field, track.BonePath));
            }
        }
        // All four checks run while the list is built; its order only decides which failure is
        // reported, with key times ahead of seams.
        for (const Result<void>& check :
             {ValidateKeys<PositionKey>(clip, track.Positions, field + ".positions"),
              ValidateKeys<RotationKey>(clip, track.Rotations, field + ".rotations"),
              ValidateSeam<PositionKey>(clip, track.Positions, field + ".positions"),
              ValidateSeam<RotationKey>(clip, track.Rotations, field + ".rotations")}) {
            if (!check) {
                return check;
            }
        }
    }
    for (size_t i = 0; i < clip.Events.size(); ++i) {
        const ClipEvent& e = clip.Events[i];
        if (e.Function.empty()) {
            return Result<void>::Failure(fmt::format("events[{}].function: an event needs a method name", i));
        }
        if (!std::isfinite(e.Time) || e.Time < 0.0f || e.Time > clip.Duration) {
            return Result<void>::Failure(fmt::format(
                "events[{}].time: {} is outside the clip's 0..{} seconds", i, e.Time, clip.Duration));
        }
        // Events may share a time; they then keep their listed order.
        if (i > 0 && e.Time < clip.Events[i - 1].Time) {
            return Result<void>::Failure(
                fmt::format("events[{}].time: events must be listed in time order", i));
        }
    }
    return Result<void>::Success();
}

glm::vec3 SamplePosition(const Clip& clip, std::span<const PositionKey> keys, float time) {
    const auto n = Gather(clip, keys, time);
    if (n.Constant) {
        return n.A.Value;
    }
    if (clip.Curve == Interpolation::Linear) {
        return n.A.Value + (n.B.Value - n.A.Value) * n.S;
    }
    return Hermite(n.Prev.Value, n.A.Value, n.B.Value, n.Next.Value, n.Prev.Time, n.A.Time, n.B.Time,
                   n.Next.Time, n.HasPrev, n.HasNext, n.S);
}

glm::quat SampleRotation(const Clip& clip, std::span<const RotationKey> keys, float time) {
    const auto n = Gather(clip, keys, time);
    if (n.Constant) {
        return glm::normalize(n.A.Value);
    }
    if (clip.Curve == Interpolation::Linear) {
        return glm::normalize(glm::slerp(n.A.Value, n.B.Value, n.S));
    }
    const glm::vec4 a = AsVec(n.A.Value);
    // The signs are chained outwards from a: next is aligned to the already aligned b, not to a,
    // so each neighbouring pair takes its shorter arc.
    const glm::vec4 b = Aligned(AsVec(n.B.Value), a);
    const glm::vec4 prev = Aligned(AsVec(n.Prev.Value), a);
    const glm::vec4 next = Aligned(AsVec(n.Next.Value), b);
    const glm::vec4 v = glm::normalize(
        Hermite(prev, a, b, next, n.Prev.Time, n.A.Time, n.B.Time, n.Next.Time, n.HasPrev, n.HasNext, n.S));
    // The quaternion constructor takes w first, while AsVec stores it last.
    return {v.w, v.x, v.y, v.z};
}

} // namespace Engine::Animation
