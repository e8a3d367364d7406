#pragma once
// A fresh asset root in the temporary folder for one test fixture: the asset database reads from it
// from construction on, and the folder is removed when the fixture goes. Reset the database (in
// TearDown) before it goes, so nothing loaded from it outlives the files.
#include "engine/data/AssetDatabase.h"
#include "tests/support/TempPath.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace Testing {

class TempAssetRoot {
public:
    explicit TempAssetRoot(const std::string& name) : _path(ProcessTempPath(name)) {
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
        Engine::Data::AssetDatabase::SetRoot(_path.string());
    }
    ~TempAssetRoot() { std::filesystem::remove_all(_path); }
    TempAssetRoot(const TempAssetRoot&) = delete;
    TempAssetRoot& operator=(const TempAssetRoot&) = delete;

    // Writes `text` to `path` under the root, making its folders.
    void Write(const std::string& path, const std::string& text) const {
        std::filesystem::create_directories((_path / path).parent_path());
        std::ofstream(_path / path) << text;
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

} // namespace Testing
