#pragma once
// The one concrete sound event: one of its clips, a volume and a pitch drawn from ranges. With
// several clips it never repeats the index it is told was played last.
#include "game/audio/AudioEvent.h"
#include "game/utility/RangedValues.h"

#include <vector>

namespace Audio::Events {

class SimpleAudioEvent : public AudioEvent {
public:
    template <class B>
    static void Describe(B& b) {
        DescribeBase(b);
        b.Field("Clips", &SimpleAudioEvent::Clips)
            .Field("Volume", &SimpleAudioEvent::Volume)
            .Field("Pitch", &SimpleAudioEvent::Pitch);
    }

    std::vector<Engine::Audio::ClipRef> Clips;
    Utility::RangedFloat Volume{0.95f, 1.0f, 0.0f, 1.0f};
    Utility::RangedFloat Pitch{1.0f, 1.0f, 0.0f, 1.0f};

    float TotalLength() const override;
    int Setup(AudioObject& audioObject, int nonRepeatIndex) const override;
    int Setup(Engine::AudioSource& source, int nonRepeatIndex) const override;
    void PlayExact(Engine::AudioSource& source, int index) const override;
    void Stop(Engine::AudioSource& source) const override;
    float SampleVolume() const override;

private:
    void ApplyRouting(Engine::AudioSource& source) const;

    // Candidate indices, refilled on every choice; capacity kept, so choosing allocates once.
    mutable std::vector<int> _nonRepeatingBuffer;
};

} // namespace Audio::Events
