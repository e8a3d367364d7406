/*
 * Evaluates a clip into a pose. Create resolves the tracks' bone paths to indices once, so that
 * Sample does no name lookups and only writes the rest pose and then the tracks over it.
 */
#include "engine/animation/PoseSampler.h"

#include <algorithm>
#include <cassert>
#include <fmt/format.h>

namespace Engine::Animation {

// trackBones runs parallel to clip.Tracks. Bones without a track, and channels without keys, keep
// what out already holds, so the caller must fill out beforehand.
void SampleClipTracks(const Clip& clip, std::span<const int> trackBones, float time,
                      std::span<BoneTransform> out) {
    for (size_t i = 0; i < clip.Tracks.size(); ++i) {
        const ClipTrack& track = clip.Tracks[i];
        BoneTransform& bone = out[static_cast<size_t>(trackBones[i])];
        if (!track.Positions.empty()) {
            bone.Position = SamplePosition(clip, track.Positions, time);
        }
        if (!track.Rotations.empty()) {
            bone.Rotation = SampleRotation(clip, track.Rotations, time);
        }
    }
}

Result<PoseSampler> PoseSampler::Create(const Skeleton& skeleton, const Clip& clip) {
    PoseSampler sampler;
    for (size_t i = 0; i < clip.Tracks.size(); ++i) {
        const int bone = skeleton.FindBone(clip.Tracks[i].BonePath);
        if (bone < 0) {
            return Result<PoseSampler>::Failure(
                fmt::format("clip \"{}\" tracks[{}].bone: rig \"{}\" has no bone \"{}\"", clip.Name, i,
                            skeleton.Name(), clip.Tracks[i].BonePath));
        }
        // One entry per track, in track order, as SampleClipTracks expects.
        sampler._trackBones.push_back(bone);
    }
    // Only pointers are kept, so the skeleton and the clip must outlive the sampler and stay where
    // they are.
    sampler._skeleton = &skeleton;
    sampler._clip = &clip;
    return Result<PoseSampler>::Success(std::move(sampler));
}

void PoseSampler::Sample(float time, std::span<BoneTransform> out) const {
    assert(out.size() == _skeleton->RestPose().size() &&
           "PoseSampler::Sample: out must hold one entry per bone");
    const auto rest = _skeleton->RestPose();
    // Without this reset, channels the clip does not animate would keep values from an earlier use
    // of out.
    std::copy(rest.begin(), rest.end(), out.begin());
    SampleClipTracks(*_clip, _trackBones, time, out);
}

} // namespace Engine::Animation
