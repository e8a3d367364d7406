#pragma once
// A folder in the temporary directory of this process alone that is removed with its owner: keep one
// as a function static and the folder goes when the benchmark process ends, so runs leave nothing.
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace Bench {

class TempFolder {
public:
    explicit TempFolder(const std::string& name)
        : _path(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {}
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

} // namespace Bench
