#pragma once
// Which music event plays in which scene, and how long a track change fades. Loaded by the music
// player from the resource path "MusicPlayer/MusicPlayerSettings" (the file
// audio/MusicPlayer/MusicPlayerSettings.json under the asset root).
#include "engine/data/Asset.h"
#include "game/audio/AudioEvent.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Sounds {

struct MusicScene {
    template <class B>
    static void Describe(B& b) {
        b.Field("SceneId", &MusicScene::SceneId).Field("MusicTrack", &MusicScene::MusicTrack);
    }
    std::string SceneId;
    const Audio::AudioEvent* MusicTrack = nullptr;
};

class MusicSettings : public Engine::Data::Asset {
public:
    static constexpr const char* ResourcePath = "MusicPlayer/MusicPlayerSettings";
    // The asset file behind a resource path.
    static std::string ResourceFile(const std::string& resourcePath);

    template <class B>
    static void Describe(B& b) {
        b.Field("TrackFadeoutTime", &MusicSettings::TrackFadeoutTime)
            .Field("MusicSceneList", &MusicSettings::MusicSceneList);
    }

    float TrackFadeoutTime = 1.0f;
    std::vector<MusicScene> MusicSceneList;

    // The track of that scene, or null. The first entry for a scene id wins.
    const Audio::AudioEvent* GetAudioForCurrentScene(const std::string& sceneId) const;

private:
    void Build() const;

    // Built on first lookup from the loaded list; the asset is read-only otherwise.
    mutable std::unordered_map<std::string, const Audio::AudioEvent*> _sceneMusic;
    mutable bool _built = false;
};

} // namespace Sounds
