#pragma once
// An animation set that swaps clips by name (the shield's set plays "ShieldIdle" wherever the
// controller plays "Idle"). Clips without a replacement play as they are.
// A file asset (*.overrides.json) of the asset database.
#include "engine/data/Asset.h"

#include <map>
#include <string>
#include <string_view>

namespace Engine::Animation {

struct OverrideSet : Data::Asset {
    std::string Name;
    // Original clip name -> replacement clip name.
    std::map<std::string, std::string, std::less<>> Replacements;

    // The replacement for a clip name, or the name itself.
    std::string_view Resolve(std::string_view clip) const {
        const auto it = Replacements.find(clip);
        return it == Replacements.end() ? clip : std::string_view(it->second);
    }
};

} // namespace Engine::Animation
