#pragma once
namespace UI::Leaderboard {
// Registers the leaderboard's components and configuration assets with the data registry.
void RegisterTypes();
} // namespace UI::Leaderboard
