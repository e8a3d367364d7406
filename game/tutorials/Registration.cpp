/*
 * Makes the tutorial component known to the data registry under the name "PrimaryTutorial",
 * matching its class.
 */
#include "game/tutorials/Registration.h"

#include "engine/data/Registry.h"
#include "game/hands/HandInput.h"
#include "game/tutorials/PrimaryTutorial.h"
#include "game/ui/TrackTargetUI.h"

namespace Tutorials {

void RegisterTypes() {
    Engine::Data::Registry::RegisterComponent<PrimaryTutorial>("PrimaryTutorial");
}

} // namespace Tutorials
