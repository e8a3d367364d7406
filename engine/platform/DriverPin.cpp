/*
 * Finds libraries that appeared between two moments and pins them. Call LoadedLibraries before the
 * loading step and pass its result to PinLibrariesLoadedSince afterwards; outside Linux the list
 * is empty and pinning does nothing.
 */
#include "engine/platform/DriverPin.h"

#include <algorithm>

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace Engine::Platform {

std::vector<std::string> LoadedLibraries() {
    std::vector<std::string> names;
#if defined(__linux__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            // The main program is reported with an empty name and is skipped.
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            }
            // A nonzero value would end the iteration early.
            return 0;
        },
        &names);
#endif
    return names;
}

void PinLibrariesLoadedSince(const std::vector<std::string>& before) {
#if defined(__linux__)
    for (const std::string& name : LoadedLibraries()) {
        if (std::find(before.begin(), before.end(), name) == before.end()) {
            // NOLOAD only takes a reference to the library already there; NODELETE keeps it.
            dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
    }
#else
    (void)before;
#endif
}

} // namespace Engine::Platform
