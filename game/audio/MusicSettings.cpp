/*
 * Answers scene lookups from a hash map that the first lookup fills from MusicSceneList; changes
 * to the list after that have no effect on the answers.
 */
#include "game/audio/MusicSettings.h"

namespace Sounds {

std::string MusicSettings::ResourceFile(const std::string& resourcePath) {
    return "audio/" + resourcePath + ".json";
}

void MusicSettings::Build() const {
    for (const MusicScene& entry : MusicSceneList) {
        // try_emplace leaves an existing key untouched, which is what makes the first entry win.
        _sceneMusic.try_emplace(entry.SceneId, entry.MusicTrack);
    }
    _built = true;
}

const Audio::AudioEvent* MusicSettings::GetAudioForCurrentScene(const std::string& sceneId) const {
    if (!_built) {
        Build();
    }
    const auto found = _sceneMusic.find(sceneId);
    return found != _sceneMusic.end() ? found->second : nullptr;
}

} // namespace Sounds
