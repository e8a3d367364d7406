#pragma once
// Configuration assets and templates, loaded once from files under the asset root and kept for the
// whole run: pointers to them stay valid until AssetDatabase::Reset().
#include "engine/data/Node.h"

#include <memory>
#include <string>

namespace Engine::Data {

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

// A template (prefab): an object tree kept as data and instantiated on demand.
class Template : public Asset {
public:
    const Node& Root() const { return _root; }

private:
    friend class AssetDatabase;
    Node _root;
};

} // namespace Engine::Data
