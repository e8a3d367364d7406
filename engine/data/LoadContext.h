#pragma once
// What a field reader needs while a file is read: where it is (for error messages), how to
// resolve object paths once everything is built, and where deferred work goes.
#include "engine/core/Object.h"
#include "engine/core/Result.h"

#include <functional>
#include <string>
#include <utility>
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
    std::function<Result<GameObject*>(const std::string& path)> ResolvePath;
    // Reference fixups run after the whole file is built, in the order added.
    std::vector<std::function<bool(LoadContext&)>> Fixups;
    // Component checks run after every fixup, so a check sees all references of the file resolved,
    // those of objects listed after its own included.
    std::vector<std::function<bool(LoadContext&)>> Validations;

    // Records the first failure with file, object path and field; always returns false.
    bool Fail(const std::string& message);
};

// Maps original objects and components to their clones while a subtree is cloned: filled, then
// sealed (sorted) before any field is copied. Reused between clones, it keeps its capacity.
struct CloneContext {
    std::vector<std::pair<const Object*, Object*>> Pairs;

    void Clear() { Pairs.clear(); }
    void Add(const Object& original, Object& clone) { Pairs.emplace_back(&original, &clone); }
    void Seal();
    // The clone of `original`, or `original` itself when it lies outside the cloned subtree.
    Object* Remap(const Object* original) const;
};

} // namespace Engine::Data
