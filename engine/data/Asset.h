#pragma once
// Configuration assets and templates, loaded once from files under the asset root and kept for the
// whole run: pointers to them stay valid until AssetDatabase::Reset().
#include "engine/data/Node.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Scene;
} // namespace Engine

namespace Engine::Data {

struct ComponentType;

class Asset {
public:
    virtual ~Asset() = default;
    // Path under the asset root, e.g. "levels/Level1.json".
    const std::string& Path() const { return _path; }
    // The file's base name without extension, as tools and log lines show it.
    std::string Name() const;

private:
    friend class AssetDatabase;
    std::string _path;
};

// A template (prefab): an object tree built and checked once, when the file loads, and cloned on
// every instantiation. The prototype lives in a scene of its own that is never loaded, so nothing
// of it is ever awake or enabled, and no scene query finds it.
class Template : public Asset {
public:
    Template();
    ~Template() override;
    const GameObject& Prototype() const { return *_root; }
    // The registered types of the prototype's components, in the order a clone walks them.
    std::span<const ComponentType* const> ComponentTypes() const { return _types; }

private:
    friend struct TemplateBuilder;
    std::unique_ptr<Scene> _scene;
    GameObject* _root = nullptr;
    std::vector<const ComponentType*> _types;
};

} // namespace Engine::Data
