#pragma once
// A sound event: an authored asset that knows its clips, volume and pitch ranges, delay, fade-out
// and routing, and sets an audio source up to play it. Assets are shared and read-only once
// loaded, so every operation is const; the one scratch list a kind keeps is mutable.
#include "engine/audio/AudioFieldCodecs.h"
#include "engine/data/Asset.h"
#include "engine/data/FieldCodec.h"

#include <array>
#include <string_view>

namespace Engine {
class AudioSource;
}

namespace Audio {

class AudioObject;

enum class AudioEventType { Sound = 0, Music = 1, Ambient = 2, Speech = 3 };

class AudioEvent : public Engine::Data::Asset {
public:
    // The base fields, in order; each kind describes them first.
    template <class B>
    static void DescribeBase(B& b) {
        b.Field("_delayBeforePlaying", &AudioEvent::_delayBeforePlaying)
            .Field("_fadeOutDuration", &AudioEvent::_fadeOutDuration)
            .Field("_randomSampleTime", &AudioEvent::_randomSampleTime)
            .Field("_isLooping", &AudioEvent::_isLooping)
            .Field("_priority", &AudioEvent::_priority)
            .Field("_spatialBlend", &AudioEvent::_spatialBlend)
            .Field("_audioMixerGroup", &AudioEvent::_audioMixerGroup);
    }

    float DelayBeforePlaying() const { return _delayBeforePlaying; }
    float FadeOutDuration() const { return _fadeOutDuration; }
    bool IsLooping() const { return _isLooping; }
    float SpatialBlend() const { return _spatialBlend; }
    const Engine::Audio::MixerGroupRef& AudioMixerGroup() const { return _audioMixerGroup; }

    virtual float VolumeModifier() const { return 1.0f; }
    // Seconds: every clip's length added up.
    virtual float TotalLength() const = 0;
    // Sets the object's source up; returns the chosen clip index (-1 for "the only clip" or none).
    virtual int Setup(AudioObject& audioObject, int nonRepeatIndex) const = 0;
    virtual int Setup(Engine::AudioSource& source, int nonRepeatIndex) const = 0;
    virtual void PlayExact(Engine::AudioSource& source, int index) const = 0;
    virtual void Stop(Engine::AudioSource& source) const = 0;
    virtual float SampleVolume() const = 0;

protected:
    float _delayBeforePlaying = 0.0f;
    float _fadeOutDuration = 0.1f;
    bool _randomSampleTime = false;
    bool _isLooping = false;
    int _priority = 128;
    float _spatialBlend = 0.0f;
    Engine::Audio::MixerGroupRef _audioMixerGroup;
};

} // namespace Audio

template <>
struct Engine::Data::EnumNames<Audio::AudioEventType> {
    static constexpr std::array<std::string_view, 4> Names{"Sound", "Music", "Ambient", "Speech"};
};
