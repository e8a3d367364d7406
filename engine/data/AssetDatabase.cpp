/*
 * Loads files on first request and holds the resulting assets in one process-wide state until they
 * are dropped together. A request goes from the cache, through the cycle guard and the path check,
 * to the loader picked by file ending or else to the JSON reader; a success is stored under its
 * path. JSON goes to the template builder or fills a registered type field by field. Fields that
 * name other assets come back into Load while the outer load is still running, so loads nest.
 */
#include "engine/data/AssetDatabase.h"

#include "engine/data/Registry.h"
#include "engine/data/internal/TemplateBuilder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

namespace Engine::Data {
namespace {

struct Loader {
    std::string Ending;
    AssetLoader Load = nullptr;
};

struct State {
    std::string Root = "assets";
    std::string GeneratedRoot;
    std::vector<Loader> Loaders;
    // The map owns each asset through a pointer, so a rehash during later loads doesn't move
    // assets that callers already point at.
    std::unordered_map<std::string, std::unique_ptr<Asset>> Loaded;
    std::unordered_set<std::string> Loading; // guards against reference cycles
    std::uint32_t Generation = 0;
};

State& S() {
    // Never destroyed: templates hold scene objects, which must not be freed after the object
    // table and the world have gone at exit. Reset() frees everything while the run goes on.
    static State& s = *new State;
    return s;
}

// Picks the longest registered ending that matches, or null when none does. With ".json" and
// ".rig.json" registered, "a/b.rig.json" takes the second, 9 characters against 5. Registration
// order has no effect: two different endings of equal length can't both match one path, and
// RegisterLoader keeps endings unique.
AssetLoader LoaderFor(const std::string& path) {
    const Loader* best = nullptr;
    for (const Loader& l : S().Loaders) {
        if (path.ends_with(l.Ending) && (best == nullptr || l.Ending.size() > best->Ending.size())) {
            best = &l;
        }
    }
    return best != nullptr ? best->Load : nullptr;
}

// The roots a path is looked for under, in order.
std::vector<std::string> Roots() {
    std::vector<std::string> roots{S().Root};
    if (!S().GeneratedRoot.empty()) {
        roots.push_back(S().GeneratedRoot);
    }
    return roots;
}

std::string RootsText() {
    return S().GeneratedRoot.empty() ? S().Root : S().Root + " or " + S().GeneratedRoot;
}

} // namespace

// Only the last extension goes: "rigs/hero.rig.json" gives "hero.rig".
std::string Asset::Name() const {
    return std::filesystem::path(_path).stem().string();
}

// Assets already loaded stay cached under their paths, so a new root affects them only after
// Reset().
void AssetDatabase::SetRoot(std::string directory) {
    S().Root = std::move(directory);
}
const std::string& AssetDatabase::Root() {
    return S().Root;
}

void AssetDatabase::SetGeneratedRoot(std::string directory) {
    S().GeneratedRoot = std::move(directory);
}
const std::string& AssetDatabase::GeneratedRoot() {
    return S().GeneratedRoot;
}

void AssetDatabase::RegisterLoader(std::string ending, AssetLoader loader) {
    for (Loader& l : S().Loaders) {
        if (l.Ending == ending) {
            l.Load = loader;
            return;
        }
    }
    S().Loaders.push_back({std::move(ending), loader});
}

bool AssetDatabase::IsSafePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) {
        return false;
    }
    std::size_t start = 0;
    // The bound is inclusive so that a trailing slash is caught: for "levels/" the second round
    // starts at 7, the path's size, and finds an empty part.
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Whole parts are compared, so "a..b" passes while "a/../b" is refused.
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

Result<std::string> AssetDatabase::ReadFile(const std::string& path) {
    if (!IsSafePath(path)) {
        return Result<std::string>::Failure(path + ": not a path inside the asset folder");
    }
    // The first root where the file opens wins, so a file under the asset root hides a generated
    // one of the same path.
    for (const std::string& root : Roots()) {
        // Binary mode keeps the bytes as they are on disk, which image and font data need.
        std::ifstream in(std::filesystem::path(root) / path, std::ios::binary);
        if (in) {
            std::ostringstream buffer;
            buffer << in.rdbuf();
            return Result<std::string>::Success(buffer.str());
        }
    }
    return Result<std::string>::Failure(path + ": file not found under " + RootsText());
}

Result<std::vector<std::string>> AssetDatabase::ListFolder(const std::string& path, std::string_view ending) {
    using R = Result<std::vector<std::string>>;
    if (!IsSafePath(path)) {
        return R::Failure(path + ": not a path inside the asset folder");
    }
    std::vector<std::string> files;
    std::error_code firstError;
    bool anyRead = false;
    for (const std::string& root : Roots()) {
        std::error_code ec;
        // If the folder can't be opened, ec is set and the iterator equals the end, so the body is
        // skipped for this root.
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(root) / path, ec)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name.ends_with(ending)) {
                // The root is left out of the stored path, so the result can be handed straight to
                // Load or ReadFile.
                files.push_back(path + "/" + name);
            }
        }
        if (ec) {
            // The asset root is tried first, so its error is the one reported when neither root
            // can be read.
            firstError = firstError ? firstError : ec;
        } else {
            anyRead = true;
        }
    }
    // One readable root is enough. A readable folder without matching files gives an empty list,
    // not a failure.
    if (!anyRead) {
        return R::Failure(path + ": folder can't be read under " + RootsText() + " (" + firstError.message() +
                          ")");
    }
    // Sorting comes first because unique only removes neighbours that are equal, here a name found
    // under both roots.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return R::Success(std::move(files));
}

Result<const Asset*> AssetDatabase::Load(const std::string& path) {
    using R = Result<const Asset*>;
    State& s = S();
    if (auto it = s.Loaded.find(path); it != s.Loaded.end()) {
        return R::Success(it->second.get());
    }
    // The path is still being loaded further up the call stack: A names B in a field, and B names
    // A. Without this check the two would recurse without end.
    if (s.Loading.count(path) != 0) {
        return R::Failure(path + ": assets refer to each other in a cycle");
    }
    if (!IsSafePath(path)) {
        return R::Failure(path + ": not a path inside the asset folder");
    }
    s.Loading.insert(path);
    const AssetLoader loader = LoaderFor(path);
    // Endings without a loader fall back to JSON. No iterator into the maps is held across this
    // call, since nested loads may insert into them.
    Result<std::unique_ptr<Asset>> loaded = loader != nullptr ? loader(path) : LoadJson(path);
    // Removed before the result is looked at, so a failed load can be tried again and isn't
    // mistaken for a cycle.
    s.Loading.erase(path);
    if (!loaded) {
        return R::Failure(loaded.Error());
    }
    std::unique_ptr<Asset> asset = std::move(loaded.Value());
    // The path is set only once the loader has returned, so Path() and Name() are still empty
    // while fields are read and Validate runs.
    asset->_path = path;
    Asset* raw = asset.get();
    s.Loaded.emplace(path, std::move(asset));
    return R::Success(raw);
}

Result<std::unique_ptr<Asset>> AssetDatabase::LoadJson(const std::string& path) {
    using R = Result<std::unique_ptr<Asset>>;
    Result<std::string> text = AssetDatabase::ReadFile(path);
    if (!text) {
        return R::Failure(text.Error());
    }
    Result<Node> parsed = ParseJson(text.Value());
    if (!parsed) {
        return R::Failure(path + ": " + parsed.Error());
    }
    const Node& root = parsed.Value();
    if (!root.IsObject()) {
        return R::Failure(path + ": expected a JSON object at the top");
    }

    std::unique_ptr<Asset> asset;
    // A "root" member alone decides that the file is a template. It must then be the only member,
    // so a "type" beside it is an error.
    if (const Node* templateRoot = root.Get("root")) {
        if (root.Members.size() != 1 || !templateRoot->IsObject()) {
            return R::Failure(path + ": a template holds exactly one object under \"root\"");
        }
        Result<std::unique_ptr<Template>> built = TemplateBuilder::Build(path, *templateRoot);
        if (!built) {
            return R::Failure(built.Error());
        }
        asset = std::move(built.Value());
    } else {
        const Node* typeNode = root.Get("type");
        if (typeNode == nullptr || typeNode->Type != Node::Kind::String) {
            return R::Failure(path + ": field 'type': an asset names its type");
        }
        const AssetType* type = Registry::FindAsset(typeNode->String);
        if (type == nullptr) {
            return R::Failure(path + ": field 'type': unknown asset type '" + typeNode->String + "'");
        }
        asset = type->Create();
        LoadContext ctx;
        ctx.File = path;
        // "type" is passed as reserved because ReadFields treats members it doesn't know as
        // errors.
        if (!ReadFields(type->Fields, type->Cast(asset.get()), root, ctx, {"type"})) {
            return R::Failure(ctx.Error);
        }
        // A fixup is a reference waiting for a scene's objects to be built. An asset file builds
        // none, so a queued fixup could never be resolved.
        if (!ctx.Fixups.empty()) {
            return R::Failure(path + ": assets can't refer to scene objects");
        }
        // Runs last, so the check sees all fields filled in. A type without a Validate function is
        // accepted as read.
        if (type->Validate != nullptr) {
            if (const Result<void> valid = type->Validate(*asset); !valid) {
                return R::Failure(path + ": " + valid.Error());
            }
        }
    }
    return R::Success(std::move(asset));
}

// The expected type isn't checked here; the field codec does that with a dynamic_cast on the
// returned asset. The inner error is wrapped, so a nested failure shows the chain of files that
// led to it.
const Asset* LoadAssetForField(const std::string& path, const std::type_info&, LoadContext& ctx) {
    Result<const Asset*> asset = AssetDatabase::Load(path);
    if (!asset) {
        ctx.Fail("asset '" + path + "' can't be loaded: " + asset.Error());
        return nullptr;
    }
    return asset.Value();
}

int AssetDatabase::LoadedCount() {
    return static_cast<int>(S().Loaded.size());
}

// Frees the assets but keeps roots and loaders. Raising the generation lets caches notice that
// pointers they hold for a path are stale.
void AssetDatabase::Reset() {
    S().Loaded.clear();
    S().Loading.clear();
    ++S().Generation;
}

std::uint32_t AssetDatabase::Generation() {
    return S().Generation;
}

} // namespace Engine::Data
