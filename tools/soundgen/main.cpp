// soundgen OUTPUT_DIR: writes the game's whole sound set as WAV files, plus "sounds.manifest"
// (one clip name per line), into OUTPUT_DIR.
#include "tools/soundgen/SoundSet.h"
#include "tools/soundgen/Sounds.h"
#include "tools/soundgen/WavWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "soundgen: can't create %s: %s\n", dir.c_str(), error.message().c_str());
        return 1;
    }
    for (const std::string_view name : SoundGen::SoundNames) {
        const SoundGen::Rendered sound = SoundGen::Render(name);
        if (!sound.Ok) {
            std::fprintf(stderr, "soundgen: no recipe for %.*s\n", static_cast<int>(name.size()),
                         name.data());
            return 1;
        }
        const std::string path = (dir / (std::string(name) + ".wav")).string();
        if (!SoundGen::WriteWav(path, sound.Left, sound.Right.empty() ? nullptr : &sound.Right)) {
            std::fprintf(stderr, "soundgen: can't write %s\n", path.c_str());
            return 1;
        }
    }
    // Written last: its presence means the whole set is there.
    std::ofstream manifest(dir / "sounds.manifest");
    for (const std::string_view name : SoundGen::SoundNames) {
        manifest << name << "\n";
    }
    return manifest.good() ? 0 : 1;
}
