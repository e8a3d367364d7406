#pragma once
// Local placements, one per bone of a skeleton, in the skeleton's order. Animators and samplers keep
// one and reuse it every frame; the component layer copies it to the bones' transforms.
#include "engine/animation/BoneTransform.h"

#include <span>
#include <vector>

namespace Engine::Animation {

class Skeleton;

struct Pose {
    std::vector<BoneTransform> Bones;

    // Sized to the skeleton and set to its rest pose.
    static Pose Rest(const Skeleton& skeleton);
};

// out[i] = Blend(from[i], to[i], t) for each listed bone; the spans have the skeleton's size.
void BlendBones(std::span<const BoneTransform> from, std::span<const BoneTransform> to, float t,
                std::span<const int> bones, std::span<BoneTransform> out);
// The same over every bone.
void BlendPoses(std::span<const BoneTransform> from, std::span<const BoneTransform> to, float t,
                std::span<BoneTransform> out);

} // namespace Engine::Animation
