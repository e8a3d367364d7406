#pragma once
// Registers the physics components with the data registry under their own names.
namespace Engine::Physics {

void RegisterTypes();

} // namespace Engine::Physics
