/*
 * Creates rest poses and blends poses bone by bone. Each output entry depends only on the same
 * entry of the inputs, so out may be the same span as from or to.
 */
#include "engine/animation/Pose.h"

#include "engine/animation/Skeleton.h"

#include <cassert>

namespace Engine::Animation {

Pose Pose::Rest(const Skeleton& skeleton) {
    const auto rest = skeleton.RestPose();
    return Pose{std::vector<BoneTransform>(rest.begin(), rest.end())};
}

// Entries of out that are not listed keep their old values. The listed indices must lie within the
// spans; they are not checked.
void BlendBones(std::span<const BoneTransform> from, std::span<const BoneTransform> to, float t,
                std::span<const int> bones, std::span<BoneTransform> out) {
    assert(from.size() == to.size() && to.size() == out.size() && "BlendBones: poses of different skeletons");
    for (const int bone : bones) {
        const auto i = static_cast<size_t>(bone);
        out[i] = Blend(from[i], to[i], t);
    }
}

void BlendPoses(std::span<const BoneTransform> from, std::span<const BoneTransform> to, float t,
                std::span<BoneTransform> out) {
    assert(from.size() == to.size() && to.size() == out.size() && "BlendPoses: poses of different skeletons");
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = Blend(from[i], to[i], t);
    }
}

} // namespace Engine::Animation
