/*
 * Builds an asset root out of links and writes inputs into it. UseScratchAssetRoot must come
 * first, since WriteInput writes under whatever root the database has.
 */
#include "fuzz/support/ScratchAssets.h"

#include "engine/data/AssetDatabase.h"

#include <fstream>

namespace Fuzz {

void UseScratchAssetRoot(const std::filesystem::path& folder, const std::filesystem::path& assets) {
    std::filesystem::create_directories(folder / "input");
    for (const auto& entry : std::filesystem::directory_iterator(assets)) {
        const std::filesystem::path link = folder / entry.path().filename();
        // symlink_status looks at the link itself, so a dangling link counts as present; following
        // it would report nothing there, and create_symlink would then throw.
        if (!std::filesystem::exists(std::filesystem::symlink_status(link))) {
            std::filesystem::create_symlink(entry.path(), link);
        }
    }
    Engine::Data::AssetDatabase::SetRoot(folder.string());
}

std::string WriteInput(const std::string& name, std::string_view text) {
    const std::filesystem::path file =
        std::filesystem::path(Engine::Data::AssetDatabase::Root()) / "input" / name;
    // The temporary stream closes at the end of the statement, before the path is returned.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    return "input/" + name;
}

} // namespace Fuzz
