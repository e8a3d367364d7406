#pragma once
// The clips of one rig, found by name. Controllers and override sets name clips; animators resolve
// the names here once, when they are built or an override set is first used.
// A file asset of the asset database: a folder named "clips" of *.clip.json, e.g.
// "animation/humanoid/clips".
#include "engine/animation/Clip.h"
#include "engine/core/Result.h"
#include "engine/data/Asset.h"

#include <map>
#include <string>
#include <string_view>

namespace Engine::Animation {

class ClipLibrary : public Data::Asset {
public:
    // Validates the clip; fails on an invalid clip or a name already present.
    Result<void> Add(Clip clip);

    // Null when absent. Clips stay where they are while the library lives, whatever is added.
    const Clip* Find(std::string_view name) const;
    int Count() const { return static_cast<int>(_clips.size()); }
    const std::map<std::string, Clip, std::less<>>& All() const { return _clips; }

private:
    std::map<std::string, Clip, std::less<>> _clips;
};

} // namespace Engine::Animation
