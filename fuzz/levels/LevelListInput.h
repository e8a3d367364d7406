#pragma once
// One input of the level list, read through the asset database from a scratch root that sees the
// shipped assets (ScratchAssets.h). Below a line "---" the input holds a level file of its own,
// "input/level.json", that the list may name. The database is reset afterwards, so the next input
// and the files it names are read afresh.
#include <string>
#include <string_view>

namespace Fuzz {

// Empty when the reader kept its promises: a refusal is one line starting with the list's path,
// and a list that loads holds at least one level, each naming its scene. Otherwise, what went wrong.
std::string LoadLevelListInput(std::string_view input);

} // namespace Fuzz
