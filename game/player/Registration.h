#pragma once

namespace Player {

// Registers the player's components with the data registry.
void RegisterTypes();

} // namespace Player
