// modelgen ASSET_ROOT OUTPUT_DIR [NAME...]: builds the game's model set (or the named models) on
// the rigs under ASSET_ROOT and writes each as OUTPUT_DIR/<name>.glb. The files in assets/models
// are this tool's output; `cmake --build --preset release --target models` writes them again.
#include "tools/modelgen/GlbWriter.h"
#include "tools/modelgen/ModelSet.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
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
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error) {
        std::fprintf(stderr, "modelgen: can't create %s: %s\n", out.c_str(), error.message().c_str());
        return 1;
    }
    try {
        const ModelGen::Inputs inputs = ModelGen::LoadInputs(argv[1]);
        for (const ModelGen::Recipe* recipe : chosen) {
            const std::vector<std::uint8_t> bytes = ModelGen::WriteGlb(recipe->Build(inputs));
            const std::filesystem::path path = out / (std::string(recipe->Name) + ".glb");
            std::ofstream file(path, std::ios::binary);
            file.write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
            if (!file) {
                std::fprintf(stderr, "modelgen: can't write %s\n", path.c_str());
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "modelgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
