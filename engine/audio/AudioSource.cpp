/*
 * Keeps a sound's settings in the component and copies them to one source of the audio system.
 * Awake takes that source; setters and playback calls go through EnsureSource, which takes a new
 * one and applies the settings again when the held one is stale. Enabling puts the component on
 * the scene's list for position updates, disabling takes it off and stops it. The playback queries
 * compare generations instead and answer stopped or zero for a source of an earlier system.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioScene.h"
#include "engine/core/Transform.h"

namespace Engine {

using Audio::AudioScene;

bool AudioSource::EnsureSource() {
    // While this is false no source is taken, and the setters only store their value for
    // ApplySettings to send later.
    if (!IsAwake()) {
        return false;
    }
    Audio::AudioSystem& system = AudioScene::System();
    if (_generation == AudioScene::Generation() && system.IsValid(_source)) {
        return true;
    }
    // With an unchanged generation the clip and group handles still belong to this system, so
    // values set at run time are kept. Only a remade system sends them back to the authored
    // fields.
    if (_generation != AudioScene::Generation()) {
        _clipHandle = _clip.Get(); // handles of an earlier system mean nothing here
        _group = _outputAudioMixerGroup.Get();
    }
    _source = system.CreateSource();
    // Stored even when no source was free: the next call then tries again for a source without
    // looking up the clip and group.
    _generation = AudioScene::Generation();
    if (_source.IsNone()) {
        return false; // the system logged that it is full
    }
    ApplySettings();
    return true;
}

void AudioSource::ApplySettings() {
    Audio::AudioSystem& system = AudioScene::System();
    system.SetClip(_source, _clipHandle);
    system.SetVolume(_source, _volume);
    system.SetPitch(_source, _pitch);
    system.SetLoop(_source, _loop);
    system.SetPriority(_source, _priority);
    system.SetSpatialBlend(_source, _spatialBlend);
    system.SetMixerGroup(_source, _group);
    SyncPosition();
}

void AudioSource::SyncPosition() {
    AudioScene::System().SetPosition(_source, GetTransform().Position());
}

void AudioSource::Awake() {
    _clipHandle = _clip.Get();
    _group = _outputAudioMixerGroup.Get();
    _generation = AudioScene::Generation();
    _source = AudioScene::System().CreateSource();
    if (!_source.IsNone()) {
        ApplySettings();
    }
}

void AudioSource::OnEnable() {
    AudioScene::Register(*this);
    if (_playOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() {
    AudioScene::Unregister(*this);
    // Drops the mark, so a source enabled again during the same application pause isn't resumed on
    // account of the earlier one.
    _pausedByApplication = false;
    Stop();
}

void AudioSource::OnDestroy() {
    AudioScene::Unregister(*this);
    // A handle from an earlier system may name someone else's source in the current one, so it is
    // dropped without a release.
    if (_generation == AudioScene::Generation()) {
        AudioScene::System().ReleaseSource(_source);
    }
    _source = {};
}

void AudioSource::SetClip(Audio::ClipHandle clip) {
    _clipHandle = clip;
    if (EnsureSource()) {
        AudioScene::System().SetClip(_source, clip);
    }
}

Audio::ClipHandle AudioSource::Clip() const {
    return _clipHandle;
}

Audio::ClipInfo AudioSource::ClipInfo() const {
    return AudioScene::System().Info(_clipHandle);
}

void AudioSource::SetVolume(float volume) {
    // Clamped before it is stored, so Volume() returns the limited value: 1.5 is kept as 1.
    _volume = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    if (EnsureSource()) {
        AudioScene::System().SetVolume(_source, _volume);
    }
}

void AudioSource::SetPitch(float pitch) {
    // Held to the system's own limits, so Pitch() agrees with what the system was given.
    _pitch =
        pitch < 0.0f ? 0.0f : (pitch > Audio::AudioSystem::MaxPitch ? Audio::AudioSystem::MaxPitch : pitch);
    if (EnsureSource()) {
        AudioScene::System().SetPitch(_source, _pitch);
    }
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (EnsureSource()) {
        AudioScene::System().SetLoop(_source, loop);
    }
}

void AudioSource::SetPriority(int priority) {
    _priority =
        priority < 0
            ? 0
            : (priority > Audio::AudioSystem::LowestPriority ? Audio::AudioSystem::LowestPriority : priority);
    if (EnsureSource()) {
        AudioScene::System().SetPriority(_source, _priority);
    }
}

void AudioSource::SetSpatialBlend(float blend) {
    _spatialBlend = blend < 0.0f ? 0.0f : (blend > 1.0f ? 1.0f : blend);
    if (EnsureSource()) {
        AudioScene::System().SetSpatialBlend(_source, _spatialBlend);
    }
}

void AudioSource::SetOutputMixerGroup(Audio::MixerGroup group) {
    _group = group;
    if (EnsureSource()) {
        AudioScene::System().SetMixerGroup(_source, group);
    }
}

void AudioSource::SetTimeSamples(int sample) {
    if (EnsureSource()) {
        AudioScene::System().SetSamplePosition(_source, sample);
    }
}

int AudioSource::TimeSamples() const {
    // The handle means nothing to a later system, so the position reads as the start.
    return _generation == AudioScene::Generation() ? AudioScene::System().SamplePosition(_source) : 0;
}

void AudioSource::SetTime(float seconds) {
    if (EnsureSource()) {
        AudioScene::System().SetTime(_source, seconds);
    }
}

float AudioSource::Time() const {
    return _generation == AudioScene::Generation() ? AudioScene::System().Time(_source) : 0.0f;
}

void AudioSource::Play() {
    if (EnsureSource()) {
        SyncPosition(); // a sound started this frame is heard where it was started
        AudioScene::System().Play(_source);
    }
}

void AudioSource::Pause() {
    if (EnsureSource()) {
        AudioScene::System().Pause(_source);
    }
}

void AudioSource::Resume() {
    if (EnsureSource()) {
        AudioScene::System().Resume(_source);
    }
}

void AudioSource::Stop() {
    if (EnsureSource()) {
        AudioScene::System().Stop(_source);
    }
}

bool AudioSource::IsPlaying() const {
    // The generation is tested first, so an old handle never reaches the current system.
    return _generation == AudioScene::Generation() && AudioScene::System().IsPlaying(_source);
}

bool AudioSource::IsPaused() const {
    return _generation == AudioScene::Generation() &&
           AudioScene::System().State(_source) == Audio::PlayState::Paused;
}

} // namespace Engine
