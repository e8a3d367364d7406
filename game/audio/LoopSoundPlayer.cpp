/*
 * Fades are driven by state, not by a timer: SmoothPause() records the volume and game time it
 * starts from, and Update() works out the current volume from those two values each frame. When
 * the fade has run its length, Update() hands over to Pause(), which clears _isPlaying and so ends
 * the per-frame work.
 */
#include "game/audio/LoopSoundPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Sounds {

void LoopSoundPlayer::Awake() {
    if (!_source) {
        _source.Reset(Owner().GetComponent<Engine::AudioSource>());
    }
}

void LoopSoundPlayer::Play() {
    Engine::AudioSource* source = _source.Get();
    if (source == nullptr) {
        return;
    }
    source->SetVolume(1.0f);
    source->Play(); // from its start, also when it was paused or is playing
    _isPlaying = true;
    _isFadeout = false;
    _fadeoutDuration = _playFadeoutDuration;
}

void LoopSoundPlayer::SmoothPause() {
    Engine::AudioSource* source = _source.Get();
    _isFadeout = true;
    _volumeStartValue = source != nullptr ? source->Volume() : 0.0f;
    _fadeoutStartTime = Engine::Time::GameTime();
    _fadeoutDuration = _pauseFadeoutDuration;
}

void LoopSoundPlayer::Update() {
    if (!_isPlaying || !_isFadeout) {
        return;
    }
    const float elapsed = static_cast<float>(Engine::Time::GameTime() - _fadeoutStartTime);
    // A duration of 0 or less counts as already over, so the source pauses on the next Update()
    // and nothing is divided by zero.
    const float t = _fadeoutDuration > 0.0f ? elapsed / _fadeoutDuration : 1.0f;
    if (t >= 1.0f) {
        Pause();
        return;
    }
    // Scaled from the recorded start, not from the current volume, so steps don't compound: from
    // 0.8 over 0.5 s, 0.25 s in gives t = 0.5 and volume 0.4.
    if (Engine::AudioSource* source = _source.Get()) {
        source->SetVolume(_volumeStartValue * (1.0f - t));
    }
}

void LoopSoundPlayer::Pause() {
    if (Engine::AudioSource* source = _source.Get()) {
        source->Pause();
    }
    _isPlaying = false;
}

void LoopSoundPlayer::OnDisable() {
    Pause();
}

} // namespace Sounds
