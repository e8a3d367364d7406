#pragma once
// A sound player on a scene object: one logical source of the audio scene, placed at its object's
// position every frame. It takes its source when created and releases it when destroyed;
// disabling it (or deactivating its object) stops it.
//
// Fields as authored: _clip (clip name), _volume, _pitch, _loop, _priority (0 most important,
// 256 least), _spatialBlend (0 = 2D, 1 = 3D), _outputAudioMixerGroup ("Music", "Effects" or
// none), _playOnAwake (plays whenever it is enabled).
#include "engine/audio/AudioFields.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

namespace Engine {

class AudioSource : public Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_clip", &AudioSource::_clip)
            .Field("_volume", &AudioSource::_volume)
            .Field("_pitch", &AudioSource::_pitch)
            .Field("_loop", &AudioSource::_loop)
            .Field("_priority", &AudioSource::_priority)
            .Field("_spatialBlend", &AudioSource::_spatialBlend)
            .Field("_outputAudioMixerGroup", &AudioSource::_outputAudioMixerGroup)
            .Field("_playOnAwake", &AudioSource::_playOnAwake);
    }

    // Changing the clip stops the source.
    void SetClip(Audio::ClipHandle clip);
    void SetClip(const Audio::ClipRef& clip) { SetClip(clip.Get()); }
    Audio::ClipHandle Clip() const;
    // Zeroed without a clip.
    Audio::ClipInfo ClipInfo() const;

    void SetVolume(float volume);
    float Volume() const { return _volume; }
    // 0 is allowed: the source stays playing and makes no progress.
    void SetPitch(float pitch);
    float Pitch() const { return _pitch; }
    void SetLoop(bool loop);
    bool Loop() const { return _loop; }
    void SetPriority(int priority);
    int Priority() const { return _priority; }
    void SetSpatialBlend(float blend);
    float SpatialBlend() const { return _spatialBlend; }
    void SetOutputMixerGroup(Audio::MixerGroup group);
    Audio::MixerGroup OutputMixerGroup() const { return _group; }

    // Where the next Play starts, or the playback position while playing.
    void SetTimeSamples(int sample);
    int TimeSamples() const;
    void SetTime(float seconds);
    float Time() const;

    void Play();
    void Pause();
    // Continues a paused source; does nothing otherwise.
    void Resume();
    void Stop();
    bool IsPlaying() const;
    bool IsPaused() const;

    // The audio scene's handle; null before creation and after destruction.
    Audio::SourceHandle Handle() const { return _source; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Audio::AudioScene;
    // Takes a source of the current system if the one held is gone (system remade).
    bool EnsureSource();
    void ApplySettings();
    void SyncPosition();

    Audio::ClipRef _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    int _priority = Audio::AudioSystem::DefaultPriority;
    float _spatialBlend = 0.0f;
    Audio::MixerGroupRef _outputAudioMixerGroup;
    bool _playOnAwake = false;

    Audio::SourceHandle _source;
    std::uint32_t _generation = 0;
    Audio::ClipHandle _clipHandle;
    Audio::MixerGroup _group;
    bool _pausedByApplication = false;
    int _sceneIndex = -1; // place in the audio scene's list while enabled
};

} // namespace Engine
