#pragma once
namespace Engine::UI {
// Registers the canvas components and their fields with Engine::Data::Registry, and the font
// files (*.ttf, *.otf) with the asset database.
void RegisterTypes();
} // namespace Engine::UI
