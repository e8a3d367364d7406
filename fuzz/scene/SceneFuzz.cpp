// Feeds arbitrary JSON to the scene and template loader (SceneInput.h) over the shipped assets,
// with the whole game wired in.
#include "fuzz/scene/SceneInput.h"
#include "fuzz/support/FuzzGame.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::StartGame(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Check(Fuzz::LoadSceneInput(std::string(reinterpret_cast<const char*>(data), size)));
    return 0;
}
