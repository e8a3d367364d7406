#pragma once
// A path in the temporary folder that belongs to this process alone. The test and clang builds of
// several checkouts run the same tests at once on one machine, so a fixed name there is shared by
// whichever runs overlap: one run's cleanup deletes another's files mid-test.
#include <filesystem>
#include <string>
#include <unistd.h>

namespace Testing {

inline std::filesystem::path ProcessTempPath(const std::string& name) {
    return std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
}

} // namespace Testing
