/*
 * Ties the three component classes to the string names the registry knows them by, each spelled
 * exactly like its class, so RegisterTypes must run before lookups.
 */
#include "game/player/Registration.h"

#include "engine/data/Registry.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerPowersController.h"
#include "game/player/SoulAbsorber.h"

namespace Player {

void RegisterTypes() {
    Engine::Data::Registry::RegisterComponent<PlayerController>("PlayerController");
    Engine::Data::Registry::RegisterComponent<PlayerPowersController>("PlayerPowersController");
    Engine::Data::Registry::RegisterComponent<SoulAbsorber>("SoulAbsorber");
}

} // namespace Player
