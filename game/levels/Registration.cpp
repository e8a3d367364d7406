/*
 * Ties the area's asset and component classes to the names the data registry knows them by.
 */
#include "game/levels/Registration.h"

#include "engine/animation/Animator.h"
#include "engine/camerarig/VirtualCamera.h"
#include "engine/data/Registry.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/AudioEvent.h"
#include "game/levels/ControlPoint.h"
#include "game/levels/DynamicObjectsHandler.h"
#include "game/levels/FinishAnimation.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelList.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelProgressHandler.h"
#include "game/levels/LevelSpawner.h"
#include "game/levels/PathAnimation.h"
#include "game/levels/StatsTracker.h"

namespace Levels {

// The name strings are separate from the class names and carry no namespace: Player::StatsTracker
// is registered as plain StatsTracker. Renaming or moving a class therefore leaves its registered
// name alone, while changing a string changes the name the registry holds.
void RegisterTypes() {
    using Engine::Data::Registry;
    Registry::RegisterAsset<Data::Levels::LevelData>("LevelData");
    Registry::RegisterAsset<Data::Levels::LevelList>("LevelList");
    // This type brings its own registration function, so its name is not given here.
    DynamicObjectsHandler::RegisterType();
    Registry::RegisterComponent<LevelSpawner>("LevelSpawner");
    Registry::RegisterComponent<LevelProgressHandler>("LevelProgressHandler");
    Registry::RegisterComponent<Player::StatsTracker>("StatsTracker");
    Registry::RegisterComponent<ControlPoint>("ControlPoint");
    Registry::RegisterComponent<LevelManager>("LevelManager");
    Registry::RegisterComponent<Envirnoment::FinishAnimation>("FinishAnimation");
    Registry::RegisterComponent<Animations::PathAnimation>("PathAnimation");
}

} // namespace Levels
