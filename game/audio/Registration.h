#pragma once

namespace Audio {

// Registers the engine's audio components and the game's sound events, sound objects, loop
// player and music types with the data registry.
void RegisterTypes();

} // namespace Audio
