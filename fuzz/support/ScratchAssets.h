#pragma once
// A scratch asset root that sees the game's own assets and adds an "input" folder, so inputs can
// name the shipped files and be named by each other like any asset.
#include <filesystem>
#include <string>
#include <string_view>

namespace Fuzz {

// Makes `folder` hold links to every entry of `assets` and an empty "input" folder, and reads the
// asset database from it from now on.
void UseScratchAssetRoot(const std::filesystem::path& folder, const std::filesystem::path& assets);
// Writes `text` to "input/<name>" under the scratch root and returns that asset path.
std::string WriteInput(const std::string& name, std::string_view text);

} // namespace Fuzz
