#pragma once

namespace Enemies {

// Registers the enemy components with the data registry.
void RegisterTypes();

} // namespace Enemies
