// Feeds arbitrary bytes to the level list and its level files (LevelListInput.h).
#include "fuzz/levels/LevelListInput.h"
#include "fuzz/support/FuzzGame.h"
#include "fuzz/support/ScratchAssets.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::StartGame(false);
    Fuzz::UseScratchAssetRoot(Fuzz::ScratchFolder() / "assets", SH_ASSET_ROOT);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Check(Fuzz::LoadLevelListInput(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}
