/*
 * Turns a sound file's bytes into a ClipAsset holding decoded PCM, passing read and decode errors
 * on unchanged.
 */
#include "engine/audio/ClipAsset.h"

namespace Engine::Audio {

Result<std::unique_ptr<Data::Asset>> LoadClipAsset(const std::string& path) {
    using R = Result<std::unique_ptr<Data::Asset>>;
    const Result<std::string> bytes = Data::AssetDatabase::ReadFile(path);
    if (!bytes) {
        return R::Failure(bytes.Error());
    }
    Result<DecodedClip> decoded = DecodeClip(path, bytes.Value());
    if (!decoded) {
        return R::Failure(decoded.Error());
    }
    auto clip = std::make_unique<ClipAsset>();
    clip->Pcm = std::move(decoded.Value());
    return R::Success(std::move(clip));
}

// "explosion" becomes "sounds/explosion.wav"; the ending is fixed, so Ogg data must carry it too.
std::string ClipPath(const std::string& name) {
    return "sounds/" + name + ".wav";
}

} // namespace Engine::Audio
