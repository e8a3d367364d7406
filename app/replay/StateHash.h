#pragma once
// One number over the game state a run ends in, so two runs of the same recording can be compared:
// the profile, the loaded scenes, the level's control point, each enemy's health and position
// (rounded to hundredths) and the frame count. The coins are the profile's.
#include <cstdint>
#include <string>

namespace App {

std::uint64_t GameStateHash();
// "state hash: <16 hex digits>"
std::string StateHashLine(std::uint64_t hash);

} // namespace App
