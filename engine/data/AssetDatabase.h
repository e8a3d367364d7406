#pragma once
// Loads every file asset once, from files under the asset root, and owns it for the run: pointers
// to assets stay valid until Reset().
//
// Which loader reads a file is chosen by the end of its path: a module registers one per kind of
// asset (".rig.json", ".png", ".ttf", ...), the longest matching ending wins. Other files are JSON:
// a configuration asset {"type": "LevelData", "<field>": value, ...} or a template {"root": {object}}.
// Paths are relative to the asset root and may not leave it. A failed load is not kept, so a fixed
// file loads on the next request. Files the build generates (the sound set) sit in a second,
// read-only root, tried after the asset root under the same paths.
#include "engine/core/Result.h"
#include "engine/core/TypeName.h"
#include "engine/data/Asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Engine::Data {

// Reads the asset at `path` (under the root; read it with ReadFile or ListFolder). A failure names
// the file and, where there is one, the field.
using AssetLoader = Result<std::unique_ptr<Asset>> (*)(const std::string& path);

class AssetDatabase {
public:
    static void SetRoot(std::string directory);
    static const std::string& Root();
    // The folder of generated files, tried when a path is not under the asset root; empty for none.
    static void SetGeneratedRoot(std::string directory);
    static const std::string& GeneratedRoot();

    // Paths ending with `ending` load through `loader`; registering an ending again replaces it.
    static void RegisterLoader(std::string ending, AssetLoader loader);

    // The asset, loaded now if it is not yet; a failure names the file and field.
    static Result<const Asset*> Load(const std::string& path);
    template <typename T>
    static Result<const T*> Load(const std::string& path) {
        Result<const Asset*> asset = Load(path);
        if (!asset) {
            return Result<const T*>::Failure(asset.Error());
        }
        const Asset& loaded = *asset.Value();
        const T* typed = dynamic_cast<const T*>(&loaded);
        if (typed == nullptr) {
            return Result<const T*>::Failure(path + ": is of type " + ShortTypeName(typeid(loaded)) +
                                             ", not " + ShortTypeName(typeid(T)));
        }
        return Result<const T*>::Success(typed);
    }

    // A whole file under the asset root, or else under the generated root.
    static Result<std::string> ReadFile(const std::string& path);
    // The files directly in a folder whose names end with `ending`, as paths under the roots, in name
    // order; the folder may be under either root or both (a name in both is listed once).
    static Result<std::vector<std::string>> ListFolder(const std::string& path, std::string_view ending);
    // A path that stays inside the root: relative, no "..", no empty parts.
    static bool IsSafePath(const std::string& path);

    static int LoadedCount();
    // Drops every loaded asset (loaders stay registered). Nothing may still point at them.
    static void Reset();
    // Counts Reset() calls, so a cache keyed by asset path can tell a reloaded asset from the old one.
    static std::uint32_t Generation();

private:
    // Templates and configuration assets.
    static Result<std::unique_ptr<Asset>> LoadJson(const std::string& path);
};

} // namespace Engine::Data
