#pragma once
// Loads configuration assets and templates from files under the asset root, once each.
//
// An asset file is a JSON object: {"type": "LevelData", "<field>": value, ...}; a template file is
// {"root": {object}}. Paths are relative to the asset root and may not leave it.
#include "engine/data/Asset.h"

#include <string>
#include <typeinfo>

namespace Engine::Data {

class AssetDatabase {
public:
    static void SetRoot(std::string directory);
    static const std::string& Root();

    // Null with `error` set (file and field named) when the file is missing or bad.
    static const Asset* Load(const std::string& path, std::string& error);
    template <typename T>
    static const T* Load(const std::string& path, std::string& error) {
        const Asset* asset = Load(path, error);
        const T* typed = dynamic_cast<const T*>(asset);
        if (asset != nullptr && typed == nullptr) {
            error = path + ": is not a " + typeid(T).name();
        }
        return typed;
    }

    // Reads a file under the root into `text`; false with a message when it can't.
    static bool ReadFile(const std::string& path, std::string& text, std::string& error);
    // A path that stays inside the root: relative, no "..", no empty parts.
    static bool IsSafePath(const std::string& path);

    static int LoadedCount();
    static void Reset();
};

} // namespace Engine::Data
