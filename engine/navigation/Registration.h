#pragma once
// Registers the navigation components with the data registry under their own names.
namespace Engine::Navigation {

void RegisterTypes();

} // namespace Engine::Navigation
