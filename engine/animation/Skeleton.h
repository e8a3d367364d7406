#pragma once
// A rig: bones named by their path from the root ("Hips/LowerSpine/MiddleSpine"), listed parents
// first, each with its rest local placement. Immutable once built; shared by every animator of the rig.
// A file asset (*.rig.json) of the asset database.
#include "engine/animation/BoneTransform.h"
#include "engine/core/Result.h"
#include "engine/data/Asset.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Animation {

struct BoneDef {
    std::string Path;
    BoneTransform Rest;
};

class Skeleton : public Data::Asset {
public:
    // Checks that paths are non-empty, unique, and that every parent path is listed before its child.
    static Result<Skeleton> Create(std::string name, std::vector<BoneDef> bones);

    const std::string& Name() const { return _name; }
    int BoneCount() const { return static_cast<int>(_paths.size()); }
    // Index of the bone with this exact path, or -1.
    int FindBone(std::string_view path) const;
    // Parent index, or -1 for a root bone.
    int Parent(int bone) const { return _parents[static_cast<size_t>(bone)]; }
    const std::string& Path(int bone) const { return _paths[static_cast<size_t>(bone)]; }
    using Data::Asset::Path; // Path(): the rig file's path
    // Last segment of the path ("Head" for "Hips/.../Neck/Head").
    std::string_view BoneName(int bone) const;
    std::span<const BoneTransform> RestPose() const { return _rest; }

private:
    std::string _name;
    std::vector<std::string> _paths;
    std::vector<int> _parents;
    std::vector<BoneTransform> _rest;
};

} // namespace Engine::Animation
