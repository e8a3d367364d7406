#pragma once
namespace UI {
// Registers the game's interface widgets (and the engine's canvas components) with the data registry.
void RegisterTypes();
} // namespace UI
