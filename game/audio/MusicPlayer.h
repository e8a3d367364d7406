#pragma once
// The game's music: a component of the main scene that plays the track MusicSettings gives for
// each scene that loads, cross-fading over TrackFadeoutTime: the old track fades out while the
// new one fades in from silence. A scene without a track (a level's additive helper scenes, say)
// leaves the music as it is; the same track keeps playing undisturbed. Fades run on unscaled time,
// so slow motion doesn't stretch them.
//
// Its two sources live on child objects it makes when created.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "game/audio/MusicSettings.h"

#include <string>

namespace Sounds {

class MusicPlayer : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_settings", &MusicPlayer::_settings);
    }
    unsigned Calls() const override { return Engine::CallsUpdate; }

    // Starts the scene's track (if it has one) with a cross-fade.
    void PlayForScene(const std::string& sceneId);
    // Cross-fades to `track`; null fades the music out.
    void ChangeTrack(const Audio::AudioEvent* track);

    const Audio::AudioEvent* CurrentTrack() const { return _current.Track; }
    const MusicSettings* Settings() const { return _settings; }
    Engine::AudioSource* CurrentSource() const { return _current.Source.Get(); }
    Engine::AudioSource* FadingSource() const { return _fading.Source.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    struct Deck {
        Engine::Weak<Engine::AudioSource> Source;
        const Audio::AudioEvent* Track = nullptr;
        float FullVolume = 0.0f; // the event's sampled volume
        float From = 0.0f;       // fade start volume
        float To = 0.0f;
    };
    Engine::AudioSource* MakeDeckSource(const char* name);
    void SetDeckVolume(Deck& deck, float t);

    const MusicSettings* _settings = nullptr; // none authored: the one at MusicSettings::ResourcePath
    Deck _current;
    Deck _fading;
    float _fadeElapsed = 0.0f;
    float _fadeDuration = 0.0f;
    bool _fadeRunning = false;
};

} // namespace Sounds
