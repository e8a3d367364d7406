/*
 * Splits one input into a level list and an optional level file, writes both under the asset root,
 * loads the list and returns the first broken rule as text. The root must already be the scratch
 * folder, because the files are written beneath it.
 */
#include "fuzz/levels/LevelListInput.h"

#include "engine/data/AssetDatabase.h"
#include "fuzz/support/ScratchAssets.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelList.h"

namespace Fuzz {
namespace {

std::string Check(std::string_view input) {
    constexpr std::string_view Split = "\n---\n";
    const std::size_t split = input.find(Split);
    // Written even without a separator, as an empty file, so the level file of an earlier input
    // can't linger.
    WriteInput("level.json",
               split == std::string_view::npos ? std::string_view() : input.substr(split + Split.size()));
    const std::string list = WriteInput("LevelList.json", input.substr(0, split));

    const auto loaded = Engine::Data::AssetDatabase::Load<Data::Levels::LevelList>(list);
    if (!loaded) {
        const std::string& error = loaded.Error();
        if (error.find('\n') != std::string::npos) {
            return "a refusal of more than one line: " + error;
        }
        // The size test catches a bare prefix: "input/LevelList.json" has 20 characters, so an
        // error of 22 carries no reason.
        if (!error.starts_with(list + ": ") || error.size() == list.size() + 2) {
            return "a refusal that does not start with the list's path: " + error;
        }
        return {};
    }
    const Data::Levels::LevelList& levels = *loaded.Value();
    if (levels.Count() == 0) {
        return "an empty level list loaded";
    }
    for (const Data::Levels::LevelData* level : levels.AllLevels()) {
        if (level == nullptr || level->SceneName().empty()) {
            return "a level without its scene loaded";
        }
    }
    return {};
}

} // namespace

std::string LoadLevelListInput(std::string_view input) {
    std::string problem = Check(input);
    Engine::Data::AssetDatabase::Reset();
    return problem;
}

} // namespace Fuzz
