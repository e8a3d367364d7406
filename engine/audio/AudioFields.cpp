/*
 * Turns authored clip and mixer group references into handles of the current audio system. The
 * clip's handle is kept while that system and the clip are alive; a group is looked up by name at
 * each call.
 */
#include "engine/audio/AudioFields.h"

#include "engine/core/Log.h"

namespace Engine::Audio {

ClipHandle ClipRef::Get() const {
    if (_asset == nullptr) {
        return {};
    }
    const std::uint32_t generation = AudioScene::Generation();
    if (_generation != generation || !AudioScene::System().IsValid(_handle)) {
        const Result<ClipHandle> clip = AudioScene::Clip(*_asset);
        if (!clip) {
            Log::Error("AudioScene: {}", clip.Error());
        }
        _handle = clip ? clip.Value() : ClipHandle{};
        _generation = generation;
    }
    return _handle;
}

MixerGroup MixerGroupRef::Get() const {
    return _name.empty() ? MixerGroup{} : AudioScene::System().FindMixerGroup(_name);
}

} // namespace Engine::Audio
