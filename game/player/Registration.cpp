#include "game/player/Registration.h"

#include "engine/data/Registry.h"
#include "game/player/PlayerController.h"

namespace Player {

void RegisterTypes() {
    Engine::Data::Registry::RegisterComponent<PlayerController>("PlayerController");
}

} // namespace Player
