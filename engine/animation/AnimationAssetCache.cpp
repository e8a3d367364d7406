/*
 * Keeps four maps, one per kind of animation asset, from the requested path to a shared pointer to
 * the loaded result. The four load functions differ only in the map and the loader they hand to
 * Cached, which checks the asset root, looks the path up and loads on a miss. All state sits in
 * one function-local static.
 */
#include "engine/animation/AnimationAssetCache.h"

#include "engine/animation/AssetLoader.h"
#include "engine/data/AssetDatabase.h"

#include <filesystem>
#include <fmt/format.h>
#include <map>
#include <string>

namespace Engine::Animation {
namespace {

// The transparent comparator lets find take a string_view without building a std::string for a
// hit.
template <typename T>
using Cache = std::map<std::string, std::shared_ptr<const T>, std::less<>>;

struct CacheState {
    std::string Root; // the asset root the entries were loaded under
    Cache<Skeleton> Skeletons;
    Cache<AnimatorController> Controllers;
    Cache<ClipLibrary> Libraries;
    Cache<OverrideSet> OverrideSets;
};

CacheState& S() {
    static CacheState s;
    return s;
}

// Notices a new root at the next look-up, not at the moment it changes. Clearing leaves Root
// alone, so it is set here afterwards.
void DropIfRootChanged() {
    CacheState& s = S();
    const std::string& root = Data::AssetDatabase::Root();
    if (s.Root != root) {
        ClearAnimationAssetCache();
        s.Root = root;
    }
}

template <typename T, typename LoadFn>
Result<std::shared_ptr<const T>> Cached(Cache<T>& cache, std::string_view path, LoadFn&& load) {
    using R = Result<std::shared_ptr<const T>>;
    // Must precede the look-up, since the same relative path names another file under another
    // root. The maps are emptied in place, so the cache reference stays valid.
    DropIfRootChanged();
    if (const auto it = cache.find(path); it != cache.end()) {
        return R::Success(it->second);
    }
    const std::string key(path);
    // Checked only on a miss: a path enters the map only after passing here.
    if (!Data::AssetDatabase::IsSafePath(key)) {
        return R::Failure(fmt::format(
            "\"{}\": an animation asset path must be relative and stay under the asset root", path));
    }
    R loaded = load(std::filesystem::path(S().Root) / key);
    if (loaded) {
        cache.emplace(key, loaded.Value());
    }
    return loaded;
}

} // namespace

Result<std::shared_ptr<const Skeleton>> LoadCachedSkeleton(std::string_view path) {
    return Cached(S().Skeletons, path, [](const std::filesystem::path& p) { return LoadSkeleton(p); });
}

Result<std::shared_ptr<const AnimatorController>> LoadCachedController(std::string_view path) {
    return Cached(S().Controllers, path, [](const std::filesystem::path& p) { return LoadController(p); });
}

Result<std::shared_ptr<const ClipLibrary>> LoadCachedClipLibrary(std::string_view folder) {
    return Cached(S().Libraries, folder, [](const std::filesystem::path& p) { return LoadClipLibrary(p); });
}

Result<std::shared_ptr<const OverrideSet>> LoadCachedOverrideSet(std::string_view path) {
    return Cached(S().OverrideSets, path, [](const std::filesystem::path& p) { return LoadOverrideSet(p); });
}

int CachedAnimationAssetCount() {
    const CacheState& s = S();
    return static_cast<int>(s.Skeletons.size() + s.Controllers.size() + s.Libraries.size() +
                            s.OverrideSets.size());
}

void ClearAnimationAssetCache() {
    CacheState& s = S();
    s.Skeletons.clear();
    s.Controllers.clear();
    s.Libraries.clear();
    s.OverrideSets.clear();
}

} // namespace Engine::Animation
