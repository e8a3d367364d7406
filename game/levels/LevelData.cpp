/*
 * Accepts a level only if it names its scene; the reward and the skybox go unchecked.
 */
#include "game/levels/LevelData.h"

#include "engine/render/MaterialAsset.h"

namespace Data::Levels {

Engine::Result<void> LevelData::Validate() const {
    if (_sceneName.empty()) {
        return Engine::Result<void>::Failure("_sceneName: a level needs the name of its scene");
    }
    return Engine::Result<void>::Success();
}

} // namespace Data::Levels
