#pragma once
// The game started once per fuzzing process, as the game binary starts it.
#include <filesystem>
#include <string>

namespace Fuzz {

// Registers every type; with `services`, also installs the engine services and runs the start-up
// hooks, so loaded objects wake up as they do in the game. Reads the shipped assets; the profile
// lives in a temporary folder (ScratchFolder()) removed at exit. Quiet unless SH_FUZZ_LOG is set: refused
// data logs by design.
void StartGame(bool services);
const std::filesystem::path& ScratchFolder();

// Ends the run with `problem` when there is one (a broken promise of the loader).
void Check(const std::string& problem);

} // namespace Fuzz
