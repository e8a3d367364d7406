#pragma once
namespace Engine::UI {
// Registers the canvas components and their fields with Engine::Data::Registry.
void RegisterTypes();
} // namespace Engine::UI
