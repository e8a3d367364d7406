/*
 * Turns each animation of a loaded model into a clip and returns them all in one library; the
 * first animation that can't be used fails the whole conversion. Channels are taken in order: the
 * node becomes a bone path, the keys are converted, and translation and rotation for the same path
 * are gathered in one track. Scale is checked to be 1 and then dropped. Whether a clip loops is
 * not read from the model but worked out from the first and last keys of its channels.
 */
#include "engine/animation/ModelClips.h"

#include "engine/render/ModelAsset.h"

#include <algorithm>
#include <fmt/format.h>
#include <glm/geometric.hpp>

namespace Engine::Animation {
namespace {

constexpr float SeamTolerance = 1e-3f;
// How long before the next key a step key's value is still held.
constexpr float StepHold = 1e-4f;

// A joint takes the path listed by the first skin that contains it. Any other node gets its
// ancestors' names joined from the root down, built backwards by following Parent until it is
// negative.
std::string NodePath(const Render::ModelData& model, int node) {
    for (const Render::ModelSkin& skin : model.Skins) {
        const auto it = std::find(skin.Joints.begin(), skin.Joints.end(), node);
        if (it != skin.Joints.end()) {
            return skin.JointPaths[static_cast<std::size_t>(it - skin.Joints.begin())];
        }
    }
    std::string path;
    for (int n = node; n >= 0; n = model.Nodes[static_cast<std::size_t>(n)].Parent) {
        const std::string& name = model.Nodes[static_cast<std::size_t>(n)].Name;
        path = path.empty() ? name : name + "/" + path;
    }
    return path;
}

// Keys of one channel as (time, value), step keys doubled so linear sampling holds them.
template <typename Key, typename Convert>
std::vector<Key> Keys(const Render::ModelChannel& channel, Convert convert) {
    std::vector<Key> keys;
    for (std::size_t k = 0; k < channel.Times.size(); ++k) {
        keys.push_back(Key{channel.Times[k], convert(channel.Values[k])});
        // Step keys at 0 and 0.5 s become keys at 0, 0.4999 and 0.5 s. If the next key is no
        // further away than StepHold, max() yields the key's own time and no extra key is added,
        // so times never run backwards.
        if (channel.Interpolation == Render::ChannelInterpolation::Step && k + 1 < channel.Times.size()) {
            const float hold = std::max(channel.Times[k], channel.Times[k + 1] - StepHold);
            if (hold > channel.Times[k]) {
                keys.push_back(Key{hold, convert(channel.Values[k])});
            }
        }
    }
    return keys;
}

// Needs at least one key. The times are compared exactly, so a channel with a single key never
// counts as seamless when the duration is positive.
bool Seamless(const Render::ModelChannel& channel, float duration) {
    if (channel.Times.front() != 0.0f || channel.Times.back() != duration) {
        return false;
    }
    const glm::vec4 a = channel.Values.front();
    const glm::vec4 b = channel.Values.back();
    if (channel.Path == Render::ChannelPath::Rotation) {
        // q and -q are the same rotation, hence abs(). For unit quaternions the tolerance admits
        // about 5 degrees between the ends.
        return 1.0f - std::abs(glm::dot(a, b)) <= SeamTolerance;
    }
    return glm::length(a - b) <= SeamTolerance;
}

} // namespace

Result<std::unique_ptr<ClipLibrary>> ClipsFromModel(const Render::ModelData& model) {
    using R = Result<std::unique_ptr<ClipLibrary>>;
    auto library = std::make_unique<ClipLibrary>();
    for (std::size_t a = 0; a < model.Animations.size(); ++a) {
        const Render::ModelAnimation& animation = model.Animations[a];
        const std::string field = fmt::format("animations[{}] \"{}\"", a, animation.Name);
        Clip clip;
        clip.Name = animation.Name;
        clip.Duration = animation.Duration;
        // The extra keys made for step channels hold their value only under linear sampling; a
        // smooth curve could bend between them.
        clip.Curve = Interpolation::Linear;
        bool loops = !animation.Channels.empty() && animation.Duration > 0.0f;
        for (std::size_t c = 0; c < animation.Channels.size(); ++c) {
            const Render::ModelChannel& channel = animation.Channels[c];
            const std::string path = NodePath(model, channel.Node);
            if (channel.Path == Render::ChannelPath::Scale) {
                for (const glm::vec4& s : channel.Values) {
                    if (glm::length(glm::vec3(s) - glm::vec3(1.0f)) > SeamTolerance) {
                        return R::Failure(fmt::format("{}: channels[{}] scales \"{}\"; rigs take no scale",
                                                      field, c, path));
                    }
                }
                continue;
            }
            // One channel that doesn't close makes the whole clip non-looping.
            loops = loops && Seamless(channel, animation.Duration);
            auto track = std::find_if(clip.Tracks.begin(), clip.Tracks.end(),
                                      [&](const ClipTrack& t) { return t.BonePath == path; });
            if (track == clip.Tracks.end()) {
                clip.Tracks.push_back(ClipTrack{path, {}, {}});
                // push_back may move the tracks, so the iterator is taken afresh.
                track = clip.Tracks.end() - 1;
            }
            const bool taken = channel.Path == Render::ChannelPath::Translation ? !track->Positions.empty()
                                                                                : !track->Rotations.empty();
            if (taken) {
                return R::Failure(
                    fmt::format("{}: channels[{}] animates \"{}\" a second time", field, c, path));
            }
            if (channel.Path == Render::ChannelPath::Translation) {
                track->Positions =
                    Keys<PositionKey>(channel, [](const glm::vec4& v) { return glm::vec3(v); });
            } else {
                track->Rotations = Keys<RotationKey>(channel, [](const glm::vec4& v) {
                    return glm::quat(v.w, v.x, v.y, v.z); // glTF order x, y, z, w
                });
            }
        }
        clip.Loop = loops;
        if (clip.Duration <= 0.0f) {
            return R::Failure(fmt::format("{}: has no key after 0 s", field));
        }
        if (Result<void> added = library->Add(std::move(clip)); !added) {
            return R::Failure(fmt::format("{}: {}", field, added.Error()));
        }
    }
    if (library->Count() == 0) {
        return R::Failure("the model has no animations");
    }
    return R::Success(std::move(library));
}

} // namespace Engine::Animation
