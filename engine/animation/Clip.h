#pragma once
// A keyframed clip: per bone path, local position and rotation keys, plus named events at clip times.
// Plain data, immutable once added to a library; sampling never allocates.
#include "engine/animation/BoneTransform.h"
#include "engine/core/Result.h"

#include <span>
#include <string>
#include <vector>

namespace Engine::Animation {

struct PositionKey {
    float Time = 0.0f;
    glm::vec3 Value{0.0f};
};

struct RotationKey {
    float Time = 0.0f;
    glm::quat Value{1.0f, 0.0f, 0.0f, 0.0f};
};

// Either key list may be empty: that channel then keeps the bone's rest value.
struct ClipTrack {
    std::string BonePath;
    std::vector<PositionKey> Positions;
    std::vector<RotationKey> Rotations;
};

// At Time the animator reports Function (with Argument) for the component layer to call by name.
struct ClipEvent {
    float Time = 0.0f;
    std::string Function;
    std::string Argument;
};

enum class Interpolation {
    Linear,
    // Cubic through the keys (tangents from the neighbouring keys, flat at the ends of a
    // non-looping clip), so sparse keys give eased, continuous motion.
    Smooth,
};

struct Clip {
    std::string Name;
    float Duration = 1.0f;
    bool Loop = false;
    Interpolation Curve = Interpolation::Smooth;
    std::vector<ClipTrack> Tracks;
    // Sorted by time.
    std::vector<ClipEvent> Events;
};

// Fails, naming the field, when the clip is not sound ("tracks[2].rotations[1].time").
// Checks: a name, a positive duration, keys in time order within [0, duration], events within
// [0, duration] and in order, looping tracks whose keys at 0 and at the duration agree.
Result<void> ValidateClip(const Clip& clip);

// Values of one channel at a clip time (seconds). Looping clips wrap; non-looping clips hold their
// first and last keys. The key lists must be non-empty and valid.
glm::vec3 SamplePosition(const Clip& clip, std::span<const PositionKey> keys, float time);
glm::quat SampleRotation(const Clip& clip, std::span<const RotationKey> keys, float time);

} // namespace Engine::Animation
