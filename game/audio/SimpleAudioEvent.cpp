/*
 * Prepares an audio source from the event's data: routing and a random pitch first, then a clip
 * and a start sample. Setup() leaves starting the source to the caller, while PlayExact() plays a
 * given clip at once. Neither sets the volume; callers draw it with SampleVolume().
 */
#include "game/audio/SimpleAudioEvent.h"

#include "engine/audio/AudioScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "game/audio/AudioObject.h"

namespace Audio::Events {

// Adds up all clips at their own length, without regard to pitch; 0 when there are none.
float SimpleAudioEvent::TotalLength() const {
    float total = 0.0f;
    for (const Engine::Audio::ClipRef& clip : Clips) {
        total += Engine::Audio::AudioScene::System().Info(clip.Get()).Length;
    }
    return total;
}

int SimpleAudioEvent::Setup(AudioObject& audioObject, int nonRepeatIndex) const {
    Engine::AudioSource* source = audioObject.MimicSource();
    return source != nullptr ? Setup(*source, nonRepeatIndex) : -1;
}

void SimpleAudioEvent::ApplyRouting(Engine::AudioSource& source) const {
    source.SetLoop(_isLooping);
    source.SetPriority(_priority);
    source.SetOutputMixerGroup(_audioMixerGroup.Get());
    source.SetSpatialBlend(_spatialBlend);
    // Drawn anew on each call, so the same clip can sound at a different pitch each time.
    source.SetPitch(Engine::Random::Range(Pitch.MinValue, Pitch.MaxValue));
}

// Returns the chosen index, to be passed back as nonRepeatIndex next time. With one clip or none
// it returns -1, which excludes nothing.
int SimpleAudioEvent::Setup(Engine::AudioSource& source, int nonRepeatIndex) const {
    if (Clips.empty()) {
        source.SetClip(Engine::Audio::ClipHandle{});
        return -1;
    }
    ApplyRouting(source);
    int chosen = 0;
    int returned = -1;
    if (Clips.size() > 1) {
        _nonRepeatingBuffer.clear();
        // Collects the indices that may play. With three clips and nonRepeatIndex 1 the buffer is
        // {0, 2}, and a pick of 1 means clip 2. With at least two clips, excluding one never
        // empties it.
        for (int i = 0; i < static_cast<int>(Clips.size()); ++i) {
            if (i != nonRepeatIndex) {
                _nonRepeatingBuffer.push_back(i);
            }
        }
        const int pick = Engine::Random::Range(0, static_cast<int>(_nonRepeatingBuffer.size()));
        chosen = _nonRepeatingBuffer[static_cast<std::size_t>(pick)];
        returned = chosen;
    }
    const Engine::Audio::ClipHandle clip = Clips[static_cast<std::size_t>(chosen)].Get();
    source.SetClip(clip);
    const int samples = Engine::Audio::AudioScene::System().Info(clip).SampleCount;
    // A clip that reports no samples starts at 0, as there is no range to draw from.
    source.SetTimeSamples(_randomSampleTime && samples > 0 ? Engine::Random::Range(0, samples) : 0);
    return returned;
}

void SimpleAudioEvent::PlayExact(Engine::AudioSource& source, int index) const {
    ApplyRouting(source);
    if (Clips.empty()) {
        source.SetClip(Engine::Audio::ClipHandle{});
        return;
    }
    // An index outside the list falls back to the first clip.
    const std::size_t chosen =
        index >= 0 && index < static_cast<int>(Clips.size()) ? static_cast<std::size_t>(index) : 0;
    source.SetClip(Clips[chosen].Get());
    source.SetTimeSamples(0);
    source.Play();
}

void SimpleAudioEvent::Stop(Engine::AudioSource& source) const {
    source.Stop();
}

float SimpleAudioEvent::SampleVolume() const {
    return Engine::Random::Range(Volume.MinValue, Volume.MaxValue);
}

} // namespace Audio::Events
