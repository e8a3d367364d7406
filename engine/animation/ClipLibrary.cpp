/*
 * Keeps validated clips under unique names, so a clip returned by Find has passed ValidateClip.
 */
#include "engine/animation/ClipLibrary.h"

#include <fmt/format.h>

namespace Engine::Animation {

Result<void> ClipLibrary::Add(Clip clip) {
    if (const Result<void> valid = ValidateClip(clip); !valid) {
        return Result<void>::Failure(fmt::format("clip \"{}\": {}", clip.Name, valid.Error()));
    }
    if (_clips.contains(clip.Name)) {
        return Result<void>::Failure(
            fmt::format("clip \"{}\": the name is already taken by another clip", clip.Name));
    }
    // The key is copied out first because the clip, name included, is moved into the map by the
    // same call.
    std::string name = clip.Name;
    _clips.emplace(std::move(name), std::move(clip));
    return Result<void>::Success();
}

// The map's transparent comparator allows the lookup without building a std::string.
const Clip* ClipLibrary::Find(std::string_view name) const {
    const auto it = _clips.find(name);
    return it == _clips.end() ? nullptr : &it->second;
}

} // namespace Engine::Animation
