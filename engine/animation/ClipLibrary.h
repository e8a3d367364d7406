#pragma once
// The clips of one rig, found by name. Controllers and override sets name clips; animators resolve
// the names here once, when they are built or an override set is first used.
#include "engine/animation/Clip.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Engine::Animation {

class ClipLibrary {
public:
    // Validates the clip; fails on an invalid clip or a name already present.
    Result<void> Add(Clip clip);

    // Null when absent. The clip lives as long as any shared owner.
    std::shared_ptr<const Clip> Find(std::string_view name) const;
    int Count() const { return static_cast<int>(_clips.size()); }
    const std::map<std::string, std::shared_ptr<const Clip>, std::less<>>& All() const { return _clips; }

private:
    std::map<std::string, std::shared_ptr<const Clip>, std::less<>> _clips;
};

} // namespace Engine::Animation
