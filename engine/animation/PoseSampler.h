#pragma once
// Writes one clip's pose at a time into a caller's buffer: for copies of a character that take a
// pose without running an animator (a soul's first pose, a ragdoll blending back).
#include "engine/animation/Clip.h"
#include "engine/animation/Skeleton.h"
#include "engine/core/Result.h"

#include <span>
#include <vector>

namespace Engine::Animation {

class PoseSampler {
public:
    // Binds the clip's tracks to the rig once; fails when a track names a bone the rig lacks.
    // Keeps pointers to both: they must outlive the sampler.
    static Result<PoseSampler> Create(const Skeleton& skeleton, const Clip& clip);

    // out has the skeleton's bone count. Bones the clip does not animate get the rest pose.
    // time is in clip seconds; looping clips wrap, others clamp.
    void Sample(float time, std::span<BoneTransform> out) const;
    const Clip& GetClip() const { return *_clip; }

private:
    PoseSampler() = default;
    const Skeleton* _skeleton = nullptr;
    const Clip* _clip = nullptr;
    std::vector<int> _trackBones;
};

// Shared by the sampler and the animator: writes the clip's tracks at time into out over the
// bones in trackBones (one entry per track).
void SampleClipTracks(const Clip& clip, std::span<const int> trackBones, float time,
                      std::span<BoneTransform> out);

} // namespace Engine::Animation
