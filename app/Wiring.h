#pragma once
// Everything the game registers and installs before its first scene loads.
namespace App {

// Registers every component and asset type with the data registry.
void RegisterTypes();
// Start-up hooks, the profile, the scene source.
void InstallServices();

} // namespace App
