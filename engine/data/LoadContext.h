#pragma once
// What a field reader needs while a file is read: where it is (for error messages), how to
// resolve object paths once everything is built, and where deferred work goes.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Engine::Data {

struct LoadContext {
    std::string File;
    std::string ObjectPath;
    std::string Field;
    std::string Error;

    // Resolves a path to an object, once all objects of the file exist. Set by the loader.
    std::function<GameObject*(const std::string& path, std::string& error)> ResolvePath;
    // Reference fixups run after the whole file is built, in the order added.
    std::vector<std::function<bool(LoadContext&)>> Fixups;

    // Records the first failure with file, object path and field; always returns false.
    bool Fail(const std::string& message) {
        if (Error.empty()) {
            Error = File;
            if (!ObjectPath.empty()) {
                Error += ": object '" + ObjectPath + "'";
            }
            if (!Field.empty()) {
                Error += ": field '" + Field + "'";
            }
            Error += ": " + message;
        }
        return false;
    }
};

// Maps original objects to their clones while a subtree is cloned.
struct CloneContext {
    std::unordered_map<const void*, void*> Map; // original object or component -> clone
    template <typename T>
    T* Remap(T* original) const {
        auto it = Map.find(static_cast<const void*>(original));
        return it != Map.end() ? static_cast<T*>(it->second) : original;
    }
};

} // namespace Engine::Data
