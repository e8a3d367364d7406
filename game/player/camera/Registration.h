#pragma once

namespace Player {

// Registers the player's camera components with the data registry (a library of its own, since
// the camera follows the level and the level drives the player).
void RegisterCameraTypes();

} // namespace Player
