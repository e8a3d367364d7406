#pragma once
namespace UI::Screens {
// Registers the lobby, game, win and fail screens with the data registry.
void RegisterTypes();
} // namespace UI::Screens
