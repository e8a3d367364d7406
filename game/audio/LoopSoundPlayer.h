#pragma once
// Plays one looping audio source and can fade it out: SmoothPause() lowers the volume linearly
// to 0 over _pauseFadeoutDuration (game time), then pauses. Play() starts the source from its
// start sample at full volume and ends any fade. Disabling the player pauses it.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace Sounds {

class LoopSoundPlayer : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_playFadeoutDuration", &LoopSoundPlayer::_playFadeoutDuration)
            .Field("_pauseFadeoutDuration", &LoopSoundPlayer::_pauseFadeoutDuration)
            .Field("_source", &LoopSoundPlayer::_source);
    }
    unsigned Calls() const override { return Engine::CallsUpdate; }

    void Play();
    void Pause();
    void SmoothPause();

    bool IsPlaying() const { return _isPlaying; }
    bool IsFadeout() const { return _isFadeout; }
    Engine::AudioSource* Source() const { return _source.Get(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    float _playFadeoutDuration = 0.25f;
    float _pauseFadeoutDuration = 0.5f;
    Engine::Weak<Engine::AudioSource> _source;
    bool _isPlaying = false;
    bool _isFadeout = false;
    double _fadeoutStartTime = 0.0;
    float _volumeStartValue = 0.0f;
    float _fadeoutDuration = 0.0f;
};

} // namespace Sounds
