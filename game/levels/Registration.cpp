#include "game/levels/Registration.h"

#include "engine/data/Registry.h"
#include "game/levels/ControlPoint.h"
#include "game/levels/DynamicObjectsHandler.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelList.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelProgressHandler.h"
#include "game/levels/LevelSpawner.h"
#include "game/levels/StatsTracker.h"

namespace Levels {

void RegisterTypes() {
    using Engine::Data::Registry;
    Registry::RegisterAsset<Data::Levels::LevelData>("LevelData");
    Registry::RegisterAsset<Data::Levels::LevelList>("LevelList");
    DynamicObjectsHandler::RegisterType();
    Registry::RegisterComponent<LevelSpawner>("LevelSpawner");
    Registry::RegisterComponent<LevelProgressHandler>("LevelProgressHandler");
    Registry::RegisterComponent<Player::StatsTracker>("StatsTracker");
    Registry::RegisterComponent<ControlPoint>("ControlPoint");
    Registry::RegisterComponent<LevelManager>("LevelManager");
}

} // namespace Levels
