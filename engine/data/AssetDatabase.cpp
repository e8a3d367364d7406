#include "engine/data/AssetDatabase.h"

#include "engine/data/Registry.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

namespace Engine::Data {
namespace {

struct State {
    std::string Root = "assets";
    std::unordered_map<std::string, std::unique_ptr<Asset>> Loaded;
    std::unordered_set<std::string> Loading; // guards against reference cycles
};

State& S() {
    static State s;
    return s;
}

} // namespace

std::string Asset::Name() const {
    return std::filesystem::path(_path).stem().string();
}

void AssetDatabase::SetRoot(std::string directory) {
    S().Root = std::move(directory);
}
const std::string& AssetDatabase::Root() {
    return S().Root;
}

bool AssetDatabase::IsSafePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) {
        return false;
    }
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "..") {
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return true;
}

bool AssetDatabase::ReadFile(const std::string& path, std::string& text, std::string& error) {
    if (!IsSafePath(path)) {
        error = path + ": not a path inside the asset folder";
        return false;
    }
    const std::filesystem::path full = std::filesystem::path(S().Root) / path;
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        error = path + ": file not found under " + S().Root;
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

const Asset* AssetDatabase::Load(const std::string& path, std::string& error) {
    State& s = S();
    if (auto it = s.Loaded.find(path); it != s.Loaded.end()) {
        return it->second.get();
    }
    if (s.Loading.count(path) != 0) {
        error = path + ": assets refer to each other in a cycle";
        return nullptr;
    }
    std::string text;
    if (!ReadFile(path, text, error)) {
        return nullptr;
    }
    Node root;
    std::string parseError;
    if (!ParseJson(text, root, parseError)) {
        error = path + ": " + parseError;
        return nullptr;
    }
    if (!root.IsObject()) {
        error = path + ": expected a JSON object at the top";
        return nullptr;
    }

    std::unique_ptr<Asset> asset;
    if (const Node* templateRoot = root.Get("root")) {
        if (root.Members.size() != 1 || !templateRoot->IsObject()) {
            error = path + ": a template holds exactly one object under \"root\"";
            return nullptr;
        }
        auto t = std::make_unique<Template>();
        t->_root = *templateRoot;
        asset = std::move(t);
    } else {
        const Node* typeNode = root.Get("type");
        if (typeNode == nullptr || typeNode->Type != Node::Kind::String) {
            error = path + ": field 'type': an asset names its type";
            return nullptr;
        }
        const AssetType* type = Registry::FindAsset(typeNode->String);
        if (type == nullptr) {
            error = path + ": field 'type': unknown asset type '" + typeNode->String + "'";
            return nullptr;
        }
        asset = type->Create();
        LoadContext ctx;
        ctx.File = path;
        s.Loading.insert(path);
        const bool ok = ReadFields(type->Fields, type->Cast(asset.get()), root, ctx, {"type"});
        s.Loading.erase(path);
        if (!ok) {
            error = ctx.Error;
            return nullptr;
        }
        if (!ctx.Fixups.empty()) {
            error = path + ": assets can't refer to scene objects";
            return nullptr;
        }
    }
    asset->_path = path;
    Asset* raw = asset.get();
    s.Loaded.emplace(path, std::move(asset));
    return raw;
}

const Asset* LoadAssetForField(const std::string& path, const std::type_info&, LoadContext& ctx) {
    std::string error;
    const Asset* asset = AssetDatabase::Load(path, error);
    if (asset == nullptr) {
        ctx.Fail("asset '" + path + "' can't be loaded: " + error);
    }
    return asset;
}

int AssetDatabase::LoadedCount() {
    return static_cast<int>(S().Loaded.size());
}

void AssetDatabase::Reset() {
    S().Loaded.clear();
    S().Loading.clear();
}

} // namespace Engine::Data
