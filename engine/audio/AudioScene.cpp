/*
 * Keeps one audio system, the enabled sources and the current listener in a single static state
 * that the static methods share. Install makes the system and hooks Update into the audio stage;
 * Update sends source positions, then the listener pose, then advances the system. System() makes
 * a silent system on demand, so callers need no Install first. Every new system raises the
 * generation, which tells holders of handles that theirs are stale.
 */
#include "engine/audio/AudioScene.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipAsset.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Weak.h"
#include "engine/core/World.h"

#include <SDL.h>
#include <memory>
#include <vector>

namespace Engine::Audio {
namespace {

struct State {
    std::unique_ptr<AudioSystem> System;
    bool OpenDevice = false; // what the current system was asked for
    std::uint32_t Generation = 0;
    bool Paused = false;
    std::vector<AudioSource*> Sources; // enabled sources, between OnEnable and OnDisable
    Weak<AudioListener> Listener;
};

State& S() {
    static State state;
    return state;
}

void MakeSystem(State& s, const AudioSceneSettings& settings) {
    s.System.reset(); // OpenAL has one current context: close the old device first
    AudioSystemDef def;
    def.OpenDevice = settings.OpenDevice;
    def.MaxSources = settings.MaxSources;
    def.MaxVoices = settings.MaxVoices;
    s.System = std::make_unique<AudioSystem>(def);
    s.OpenDevice = settings.OpenDevice;
    // The first system gets 1, so a holder still at its initial 0 looks its handles up on first
    // use.
    ++s.Generation;
}

} // namespace

void AudioScene::Install(DisposableGroup& lifetime, const AudioSceneSettings& settings) {
    State& s = S();
    if (s.System == nullptr) {
        MakeSystem(s, settings);
    } else if (s.OpenDevice != settings.OpenDevice) {
        // A remake drops all clips and sources, so it waits until no source is held. Other limits
        // with the same device choice don't lead here; the running system keeps its own.
        if (s.System->SourcesInUse() == 0) {
            MakeSystem(s, settings);
        } else {
            Log::Warning("AudioScene: {} sources in use; keeping the current output",
                         s.System->SourcesInUse());
        }
    }
    lifetime.Own(World::AddFrameHook(FrameStage::Audio, [] { AudioScene::Update(Time::DeltaTime()); }));
    lifetime.Own(
        Application::PauseChanged().Subscribe([](const bool& paused) { SetApplicationPaused(paused); }));
}

void AudioScene::Shutdown() {
    State& s = S();
    // The generation is not reset: the next system must get a number that no handle of this one
    // carries.
    s.Paused = false;
    s.System.reset();
}

bool AudioScene::IsInstalled() {
    return World::HasFrameHook(FrameStage::Audio) && S().System != nullptr;
}

bool AudioScene::RunsHeadless() {
    return SDL_WasInit(SDL_INIT_VIDEO) == 0;
}

AudioSystem& AudioScene::System() {
    State& s = S();
    if (s.System == nullptr) {
        AudioSceneSettings silent;
        silent.OpenDevice = false;
        MakeSystem(s, silent);
    }
    return *s.System;
}

std::uint32_t AudioScene::Generation() {
    // Makes a missing system first, so the number belongs to the system the caller gets next.
    System();
    return S().Generation;
}

Result<ClipHandle> AudioScene::Clip(const ClipAsset& asset) {
    AudioSystem& system = System();
    const std::string name = asset.Name();
    // CreateClip refuses a name already loaded, so look first. Assets of equal name share the clip
    // made first.
    if (const ClipHandle found = system.FindClip(name); !found.IsNone()) {
        return Result<ClipHandle>::Success(found);
    }
    return system.CreateClip(name, asset.Pcm.Samples, asset.Pcm.Channels, asset.Pcm.SampleRate);
}

void AudioScene::Update(float deltaTime) {
    State& s = S();
    if (s.System == nullptr) {
        return;
    }
    for (AudioSource* source : s.Sources) {
        source->SyncPosition();
    }
    if (AudioListener* listener = s.Listener.Get()) {
        const Transform& t = listener->GetTransform();
        s.System->SetListenerPose(t.Position(), t.Forward(), t.Up());
    }
    s.System->Update(deltaTime);
}

void AudioScene::SetApplicationPaused(bool paused) {
    State& s = S();
    if (s.Paused == paused) {
        return;
    }
    s.Paused = paused;
    for (AudioSource* source : s.Sources) {
        if (paused && source->IsPlaying()) {
            source->Pause();
            // Marks only what this pause stopped; a source the game had paused itself stays paused
            // afterwards.
            source->_pausedByApplication = true;
        } else if (!paused && source->_pausedByApplication) {
            source->_pausedByApplication = false;
            source->Resume();
        }
    }
}

bool AudioScene::ApplicationPaused() {
    return S().Paused;
}

void AudioScene::Register(AudioSource& source) {
    State& s = S();
    if (source._sceneIndex >= 0) {
        return;
    }
    source._sceneIndex = static_cast<int>(s.Sources.size());
    s.Sources.push_back(&source);
}

void AudioScene::Unregister(AudioSource& source) {
    State& s = S();
    // OnDisable and OnDestroy both come here, so the second call must find -1 and leave.
    if (source._sceneIndex < 0) {
        return;
    }
    const auto index = static_cast<std::size_t>(source._sceneIndex);
    // Fills the gap with the last source: removing index 0 of three moves index 2 to 0. If the
    // source is itself the last, it is written onto itself, so its -1 has to be set at the end.
    s.Sources[index] = s.Sources.back();
    s.Sources[index]->_sceneIndex = static_cast<int>(index);
    s.Sources.pop_back();
    source._sceneIndex = -1;
}

void AudioScene::SetListener(AudioListener* listener) {
    S().Listener.Reset(listener);
}

void AudioScene::ClearListener(const AudioListener& listener) {
    State& s = S();
    // If B was enabled after A, disabling A must not remove B.
    if (s.Listener.Get() == &listener) {
        s.Listener.Reset();
    }
}

} // namespace Engine::Audio
