/*
 * Builds a rig from a flat bone list and answers lookups on it. Create checks every path, then
 * derives parent indices from the paths themselves; the three arrays it fills share one bone
 * index. Since a parent must come first, its index is smaller than its child's.
 */
#include "engine/animation/Skeleton.h"

#include <fmt/format.h>
#include <unordered_map>

namespace Engine::Animation {

Result<Skeleton> Skeleton::Create(std::string name, std::vector<BoneDef> bones) {
    Skeleton s;
    s._name = std::move(name);
    // The keys are views into s._paths, so that vector must not reallocate while the map is in
    // use; hence the reserve and the separate first pass.
    std::unordered_map<std::string_view, int> index;
    s._paths.reserve(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        const std::string& path = bones[i].Path;
        if (path.empty() || path.front() == '/' || path.back() == '/' ||
            path.find("//") != std::string::npos) {
            return Result<Skeleton>::Failure(
                fmt::format("bones[{}].path: \"{}\" is not a bone path", i, path));
        }
        s._paths.push_back(path);
    }
    for (size_t i = 0; i < s._paths.size(); ++i) {
        const std::string& path = s._paths[i];
        if (!index.emplace(path, static_cast<int>(i)).second) {
            return Result<Skeleton>::Failure(fmt::format("bones[{}].path: \"{}\" is listed twice", i, path));
        }
        int parent = -1;
        if (const auto slash = path.rfind('/'); slash != std::string::npos) {
            // "Hips/LowerSpine" is cut to "Hips"; with that bone at index 0, the parent is 0. A
            // path without a slash keeps -1.
            const auto it = index.find(std::string_view(path).substr(0, slash));
            if (it == index.end()) {
                return Result<Skeleton>::Failure(
                    fmt::format("bones[{}].path: the parent of \"{}\" must be listed before it", i, path));
            }
            parent = it->second;
        }
        s._parents.push_back(parent);
        BoneTransform rest = bones[i].Rest;
        rest.Rotation = glm::normalize(rest.Rotation);
        s._rest.push_back(rest);
    }
    return Result<Skeleton>::Success(std::move(s));
}

// Linear search with exact comparison, so callers do better to keep the index than to look it up
// repeatedly.
int Skeleton::FindBone(std::string_view path) const {
    for (size_t i = 0; i < _paths.size(); ++i) {
        if (_paths[i] == path) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string_view Skeleton::BoneName(int bone) const {
    const std::string& path = Path(bone);
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
}

} // namespace Engine::Animation
