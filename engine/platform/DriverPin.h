#pragma once
// Keeps the GL driver loaded until the process ends.
//
// Mesa unloads its driver when the last display closes, while allocations from the driver's
// start-up are still referenced only from the driver's own data. Once that data is unmapped the
// leak checker sees them as lost, and the report cannot even name the library. Pinning every
// library that context creation loaded keeps them reachable (and makes a later window cheaper).
#include <string>
#include <vector>

namespace Engine::Platform {

// The shared libraries loaded now, by path.
std::vector<std::string> LoadedLibraries();

// Pins every library loaded now that is not in `before`, so it is never unloaded.
void PinLibrariesLoadedSince(const std::vector<std::string>& before);

} // namespace Engine::Platform
