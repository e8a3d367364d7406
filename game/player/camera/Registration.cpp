/*
 * Makes CameraController known to the data registry under the string key "CameraController".
 */
#include "game/player/camera/Registration.h"

#include "engine/data/Registry.h"
#include "game/player/camera/CameraController.h"

namespace Player {

void RegisterCameraTypes() {
    Engine::Data::Registry::RegisterComponent<CameraController>("CameraController");
}

} // namespace Player
