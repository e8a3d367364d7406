/*
 * Ties path endings to loader functions, so the asset database can turn a path into a rig, a
 * controller, an override set or a clip library. Each loader reads or builds its own asset type
 * and hands it over as a plain Asset. Errors come back as failed results with their text kept.
 * RegisterTypes must run before such a path is loaded or an "Animator" component is looked up by
 * name.
 */
#include "engine/animation/Registration.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AssetLoader.h"
#include "engine/animation/ModelClips.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Registry.h"
#include "engine/render/ModelAsset.h"

namespace Engine::Animation {

namespace {

using Data::Asset;
using Data::AssetDatabase;

// Parse is a template argument, not a parameter, so each instantiation is an ordinary function of
// the path alone, like the two hand-written loaders below.
template <typename T, Result<std::unique_ptr<T>> (*Parse)(std::string_view, std::string_view)>
Result<std::unique_ptr<Asset>> LoadFile(const std::string& path) {
    const Result<std::string> text = AssetDatabase::ReadFile(path);
    if (!text) {
        return Result<std::unique_ptr<Asset>>::Failure(text.Error());
    }
    Result<std::unique_ptr<T>> parsed = Parse(text.Value(), path);
    if (!parsed) {
        return Result<std::unique_ptr<Asset>>::Failure(parsed.Error());
    }
    return Result<std::unique_ptr<Asset>>::Success(std::move(parsed.Value()));
}

Result<std::unique_ptr<Asset>> LoadClipFolder(const std::string& path) {
    Result<std::unique_ptr<ClipLibrary>> library = LoadClipLibrary(path);
    if (!library) {
        return Result<std::unique_ptr<Asset>>::Failure(library.Error());
    }
    return Result<std::unique_ptr<Asset>>::Success(std::move(library.Value()));
}

// "models/X.glb/clips": the animations of models/X.glb, loaded through the model.
Result<std::unique_ptr<Asset>> LoadModelClips(const std::string& path) {
    // Cuts six characters: "models/X.glb/clips" gives "models/X.glb". The path must end in
    // "/clips", as the registered suffix does.
    const std::string modelPath = path.substr(0, path.size() - std::string_view("/clips").size());
    const Result<const Render::ModelAsset*> model = AssetDatabase::Load<Render::ModelAsset>(modelPath);
    if (!model) {
        return Result<std::unique_ptr<Asset>>::Failure(model.Error());
    }
    Result<std::unique_ptr<ClipLibrary>> library = ClipsFromModel(model.Value()->Data());
    if (!library) {
        // ClipsFromModel sees only the model data, so the path is added to its error here.
        return Result<std::unique_ptr<Asset>>::Failure(path + ": " + library.Error());
    }
    return Result<std::unique_ptr<Asset>>::Success(std::move(library.Value()));
}

} // namespace

void RegisterTypes() {
    Data::Registry::RegisterComponent<Animator>("Animator");
    AssetDatabase::RegisterLoader(".rig.json", LoadFile<Skeleton, ParseSkeleton>);
    AssetDatabase::RegisterLoader(".controller.json", LoadFile<AnimatorController, ParseController>);
    AssetDatabase::RegisterLoader(".overrides.json", LoadFile<OverrideSet, ParseOverrideSet>);
    AssetDatabase::RegisterLoader("/clips", LoadClipFolder);
    AssetDatabase::RegisterLoader(".glb/clips", LoadModelClips);
}

} // namespace Engine::Animation
