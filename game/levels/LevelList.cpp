/*
 * Accepts a list only if it has an entry and none is null; a null in second place is reported as
 * _availableLevels[1], the first one found.
 */
#include "game/levels/LevelList.h"

namespace Data::Levels {

Engine::Result<void> LevelList::Validate() const {
    if (_availableLevels.empty()) {
        return Engine::Result<void>::Failure("_availableLevels: the level list holds no levels");
    }
    for (std::size_t i = 0; i < _availableLevels.size(); ++i) {
        if (_availableLevels[i] == nullptr) {
            return Engine::Result<void>::Failure("_availableLevels[" + std::to_string(i) + "]: no level");
        }
    }
    return Engine::Result<void>::Success();
}

} // namespace Data::Levels
