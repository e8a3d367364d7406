#pragma once
// Every level in play order: index i is the actual level index i of the profile.
#include "engine/core/Result.h"
#include "engine/data/Asset.h"
#include "game/levels/LevelData.h"

#include <vector>

namespace Data::Levels {

class LevelList : public Engine::Data::Asset {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_availableLevels", &LevelList::_availableLevels);
    }

    const std::vector<const LevelData*>& AllLevels() const { return _availableLevels; }
    int Count() const { return static_cast<int>(_availableLevels.size()); }

    // For lists built in code (tests, tools).
    void Set(std::vector<const LevelData*> levels) { _availableLevels = std::move(levels); }

    // An empty list has no level to choose and would read index -1: refused at load.
    Engine::Result<void> Validate() const;

private:
    std::vector<const LevelData*> _availableLevels;
};

} // namespace Data::Levels
