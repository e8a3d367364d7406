/*
 * Cross-fades music between two decks that swap roles on each track change. A scene event or
 * Start() leads through PlayForScene() to ChangeTrack(), which gives both decks a start and an end
 * volume. Update() then moves both along the same t until it reaches 1, stops the leaving source
 * and goes idle. The settings supply the track and the fade length.
 */
#include "game/audio/MusicPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"

#include <algorithm>
#include <utility>

namespace Sounds {

Engine::AudioSource* MusicPlayer::MakeDeckSource(const char* name) {
    Engine::GameObject* child = Engine::GameObject::Create(name, Owner().GetScene());
    child->GetTransform().SetParent(&GetTransform(), false);
    Engine::AudioSource* source = child->AddComponent<Engine::AudioSource>();
    source->SetLoop(true);
    source->SetPriority(0); // music never gives its voice away
    source->SetVolume(0.0f);
    return source;
}

void MusicPlayer::Awake() {
    // Settings that are already set are kept. If the load fails, _settings stays null and
    // PlayForScene() returns early from then on.
    if (_settings == nullptr) {
        const auto settings = Engine::Data::AssetDatabase::Load<MusicSettings>(
            MusicSettings::ResourceFile(MusicSettings::ResourcePath));
        if (settings) {
            _settings = settings.Value();
        } else {
            Engine::Log::Error("MusicPlayer: no music settings: {}", settings.Error());
        }
    }
    // Both decks get their sources before the subscription below, so a scene event finds something
    // to play on.
    _current.Source.Reset(MakeDeckSource("Music A"));
    _fading.Source.Reset(MakeDeckSource("Music B"));
    Own(Engine::SceneManager::SceneLoaded().Subscribe(
        [this](const Engine::SceneLoadedEvent& loaded) { PlayForScene(loaded.Name); }));
}

void MusicPlayer::Start() {
    // Its own scene finished loading before this first frame; later ones arrive by the stream.
    if (_current.Track == nullptr && Owner().GetScene() != nullptr) {
        PlayForScene(Owner().GetScene()->Name());
    }
}

void MusicPlayer::PlayForScene(const std::string& sceneId) {
    if (_settings == nullptr) {
        return;
    }
    // The null check matters: ChangeTrack(nullptr) would fade the music out, while a scene without
    // a track must leave it alone.
    if (const Audio::AudioEvent* track = _settings->GetAudioForCurrentScene(sceneId)) {
        ChangeTrack(track);
    }
}

void MusicPlayer::ChangeTrack(const Audio::AudioEvent* track) {
    if (track == _current.Track) {
        return;
    }
    if (Engine::AudioSource* old = _fading.Source.Get()) {
        old->Stop(); // a change during a fade cuts the track that was already leaving
    }
    // After the swap _fading holds the track that was playing, and _current holds the deck just
    // stopped, free to be set up for the new track.
    std::swap(_current, _fading);
    if (Engine::AudioSource* leaving = _fading.Source.Get()) {
        // The fade-out starts from the volume the source has now, not from FullVolume, so a change
        // in mid-fade makes no jump: a track that had only risen to 0.4 of its 0.8 leaves from
        // 0.4.
        _fading.From = leaving->Volume();
    }
    _fading.To = 0.0f;

    _current.Track = track;
    _current.From = 0.0f;
    _current.To = 0.0f;
    if (Engine::AudioSource* source = _current.Source.Get(); source != nullptr && track != nullptr) {
        track->Setup(*source, -1);
        // The volume is drawn once per change and stored, which gives the fade a fixed target.
        _current.FullVolume = track->SampleVolume() * track->VolumeModifier();
        _current.To = _current.FullVolume;
        // Silenced before Play(), since the deck may still have a volume from its last use.
        source->SetVolume(0.0f);
        source->Play();
    }
    _fadeDuration = _settings != nullptr ? _settings->TrackFadeoutTime : 0.0f;
    _fadeElapsed = 0.0f;
    _fadeRunning = true;
    Update(); // a zero-length fade completes at once
}

void MusicPlayer::SetDeckVolume(Deck& deck, float t) {
    if (Engine::AudioSource* source = deck.Source.Get()) {
        source->SetVolume(deck.From + (deck.To - deck.From) * t);
    }
}

void MusicPlayer::Update() {
    if (!_fadeRunning) {
        return;
    }
    const float t = _fadeDuration > 0.0f ? std::min(1.0f, _fadeElapsed / _fadeDuration) : 1.0f;
    // Time advances after t is taken, so the first call of a fade uses t = 0. With a 1 s fade and
    // 0.1 s frames, successive calls see 0, 0.1, 0.2 and so on.
    _fadeElapsed += Engine::Time::UnscaledDeltaTime();
    SetDeckVolume(_current, t);
    SetDeckVolume(_fading, t);
    if (t >= 1.0f) {
        if (Engine::AudioSource* leaving = _fading.Source.Get()) {
            leaving->Stop();
        }
        _fading.Track = nullptr;
        _fadeRunning = false;
    }
}

} // namespace Sounds
