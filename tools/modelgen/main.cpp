// modelgen ASSET_ROOT OUTPUT_DIR [NAME...]: builds the game's model set (or the named models) on
// the rigs under ASSET_ROOT and writes each as OUTPUT_DIR/<name>.glb. The files in assets/models
// are this tool's output; `cmake --build --preset release --target models` writes them again.
#include "tools/modelgen/GlbWriter.h"
#include "tools/modelgen/ModelSet.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: modelgen ASSET_ROOT OUTPUT_DIR [NAME...]\n");
        return 2;
    }
    const std::filesystem::path out = argv[2];
    std::vector<const ModelGen::Recipe*> chosen;
    for (int i = 3; i < argc; ++i) {
        const ModelGen::Recipe* recipe = ModelGen::FindRecipe(argv[i]);
        if (recipe == nullptr) {
            std::fprintf(stderr, "modelgen: no model named %s\n", argv[i]);
            return 2;
        }
        chosen.push_back(recipe);
    }
    if (chosen.empty()) {
        for (const ModelGen::Recipe& recipe : ModelGen::Recipes()) {
            chosen.push_back(&recipe);
        }
    }
    const Engine::Result<ModelGen::Inputs> inputs = ModelGen::LoadInputs(argv[1]);
    if (!inputs) {
        std::fprintf(stderr, "modelgen: %s\n", inputs.Error().c_str());
        return 1;
    }
    // Everything is built before anything is written, so a failing recipe leaves the folder as it was.
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    try {
        for (const ModelGen::Recipe* recipe : chosen) {
            files.emplace_back(std::string(recipe->Name) + ".glb",
                               ModelGen::WriteGlb(recipe->Build(inputs.Value())));
        }
    } catch (const std::out_of_range& e) {
        // A recipe names a bone the rig doesn't have.
        std::fprintf(stderr, "modelgen: %s\n", e.what());
        return 1;
    }
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error) {
        std::fprintf(stderr, "modelgen: can't create %s: %s\n", out.c_str(), error.message().c_str());
        return 1;
    }
    for (const auto& [name, bytes] : files) {
        const std::filesystem::path path = out / name;
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            std::fprintf(stderr, "modelgen: can't write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
