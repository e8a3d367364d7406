/*
 * Follows one playing sound from start to return to the pool. Initialize records the event's base
 * volume and pitch and begins updates; each update then recomputes the source's volume and pitch,
 * counts down the start delay and runs any fade-out. Updates end when the source stops playing,
 * after which IsAvailable reports the object as free. DelayedDecommission instead fades the sound
 * and decommissions the object itself. UpdateRunning mirrors the registration with the update
 * system, so the two must change together.
 */
#include "game/audio/AudioObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/audio/AudioEvent.h"
#include "game/core/UpdateSystem.h"
#include "game/core/UpdateSystemExt.h"

#include <algorithm>

namespace Audio {
namespace {

float TimeTotal() {
    return UpdateSys::UpdateSystem::TimeTotal;
}

} // namespace

void AudioObject::Awake() {
    if (!_mimicSource) {
        _mimicSource.Reset(Owner().GetComponent<Engine::AudioSource>());
    }
}

void AudioObject::SetAudioEvent(const AudioEvent* ae) {
    _ae = ae;
    _hasAE = ae != nullptr;
}

// Takes effect at once if an event is set; otherwise the value is kept and applied by the next
// update.
void AudioObject::SetVolumeModifier(float modifier) {
    _volumeModifier = modifier;
    Engine::AudioSource* source = MimicSource();
    if (_hasAE && source != nullptr) {
        ApplyVolume(*source);
    }
}

// The three factors multiply: a base of 0.8, an event modifier of 0.5 and an object modifier of
// 0.5 give 0.2. Needs _ae to be set; callers check _hasAE first.
void AudioObject::ApplyVolume(Engine::AudioSource& source) const {
    source.SetVolume(_initialVolume * _ae->VolumeModifier() * _volumeModifier);
}

void AudioObject::Initialize(const AudioEvent* ae, bool fit, float fitDuration) {
    SetAudioEvent(ae);
    Engine::AudioSource* source = MimicSource();
    if (ae == nullptr || source == nullptr) {
        return; // nothing to follow: the sweep reclaims it
    }
    _startTime = TimeTotal();
    // Fitting raises or lowers the pitch to change the duration: 6 seconds of clips at source
    // pitch 1, fitted to 3 seconds, give 6 / (1 * 3) = 2.
    const float sourcePitch = source->Pitch();
    // A zero duration or pitch can't be stretched to; play as set up.
    _pitch = fit && fitDuration > 0.0f && sourcePitch > 0.0f ? ae->TotalLength() / (sourcePitch * fitDuration)
                                                             : sourcePitch;
    _looping = ae->IsLooping();
    _initialVolume = ae->SampleVolume();
    // Last, because the first update pass uses the pitch and volume stored above.
    StartupUpdate();
}

void AudioObject::StartupUpdate() {
    if (!UpdateRunning) {
        _delayBeforePlaying = _ae != nullptr ? _ae->DelayBeforePlaying() : 0.0f;
        UpdateSys::UpdateSystemExt::StartUpdate(this);
        UpdateRunning = true;
    }
    // Runs before Play so that the source starts at the right volume and, when delayed, at pitch
    // 0. The result is ignored: a source not yet started would count as finished.
    PerformUpdateLogic(Engine::Time::DeltaTime());
    if (Engine::AudioSource* source = MimicSource()) {
        source->Play();
    }
}

// Returns whether the object should go on following its source; false means there is no event or
// source, or playback has ended.
bool AudioObject::PerformUpdateLogic(float dt) {
    Engine::AudioSource* source = MimicSource();
    if (!_hasAE || source == nullptr) {
        return false;
    }
    if (_shouldDecommission) {
        const float duration = _ae->FadeOutDuration();
        // A fade duration of zero or less counts as complete at once and avoids a division by
        // zero.
        const float t = duration > 0.0f ? (TimeTotal() - _decommissionTimeStart) / duration : 1.0f;
        if (t >= 1.0f) {
            source->SetVolume(0.0f);
            UpdateRunning = false;
            UpdateSys::UpdateSystemExt::StopUpdate(this);
            Decommission();
            // Updates have already been stopped here, so true keeps DoUpdate from stopping them
            // again.
            return true;
        }
        // The fade replaces the base volume, so the modifiers still apply on top: from 0.8 with a
        // 2-second fade, after 0.5 seconds t is 0.25 and the base is 0.6.
        _initialVolume = _lerpStartVolume + (0.0f - _lerpStartVolume) * std::clamp(t, 0.0f, 1.0f);
    }
    ApplyVolume(*source);
    // Returns before the IsPlaying check, so a sound waiting out its delay is not taken for
    // finished.
    if (_delayBeforePlaying > 0.0f) {
        source->SetPitch(0.0f); // started, but holding its first sample
        _delayBeforePlaying -= dt;
        return true;
    }
    const float scale = IgnoreTimeScale ? 1.0f : TimeScale;
    if (source->IsPlaying()) {
        source->SetPitch(scale * _pitch);
        return true;
    }
    return false;
}

void AudioObject::DoUpdate(float dt) {
    // A source gone with its object is the missing-object case: the object just stops following.
    if (!PerformUpdateLogic(dt)) {
        UpdateRunning = false;
        UpdateSys::UpdateSystemExt::StopUpdate(this);
    }
}

void AudioObject::OnSystemUpdate(float deltaTime) {
    DoUpdate(deltaTime);
}

void AudioObject::InterruptUpdate() {
    UpdateRunning = false;
    UpdateSys::UpdateSystemExt::StopUpdate(this);
}

void AudioObject::Stop() {
    if (Engine::AudioSource* source = MimicSource()) {
        source->Stop();
    }
    InterruptUpdate();
}

// Added to the base pitch, not multiplied; it reaches the source on the next update that finds it
// playing with the delay over.
void AudioObject::AddPitchModifier(float pitch) {
    _pitch += pitch;
}

// A looping sound never ends by itself, so only its time limit can free it: started at 10 with a
// limit of 5, it is available once the total time passes 15, even while still audible. Without a
// limit it stays taken as long as its updates run. Other sounds are free once both the source and
// the updates have stopped.
bool AudioObject::IsAvailable() const {
    if (_looping && UpdateRunning) {
        if (LoopingDurationTimeLimit <= 0.0f) {
            return false;
        }
        return TimeTotal() - _startTime > LoopingDurationTimeLimit;
    }
    const Engine::AudioSource* source = MimicSource();
    if (source != nullptr && source->IsPlaying()) {
        return false;
    }
    return !UpdateRunning;
}

void AudioObject::OnCommission() {
    // Keeps a modifier set during the previous use from carrying over to the next sound.
    _volumeModifier = 1.0f;
}

void AudioObject::OnDecommission() {
    // Back in the pool it follows nothing; deactivating the object stops its source.
    InterruptUpdate();
    _shouldDecommission = false; // the pool puts it back under its holder
}

void AudioObject::OnElementDestroy() {
    InterruptUpdate();
}

void AudioObject::DelayedDecommission() {
    if (!IsCommissioned()) {
        return;
    }
    _shouldDecommission = true;
    // The fade starts from the current base volume, so a second call during a fade continues from
    // the level reached, with the full duration again.
    _lerpStartVolume = _initialVolume;
    _decommissionTimeStart = TimeTotal();
    if (!UpdateRunning) { // a finished sound still has to run its fade to be returned
        UpdateSys::UpdateSystemExt::StartUpdate(this);
        UpdateRunning = true;
    }
}

void AudioObject::Detach() {
    if (IsCommissioned()) {
        GetTransform().SetParent(nullptr, true);
    }
}

void AudioObject::AttachTo(Engine::Transform& node, const glm::vec3& position) {
    if (IsCommissioned()) {
        GetTransform().SetParent(&node, true);
        // Set after the parent, so the requested position is the one that holds.
        GetTransform().SetPosition(position);
    }
}

void AudioObject::AttachTo(Engine::Transform& node, const glm::vec3& position, const glm::quat& rotation) {
    if (IsCommissioned()) {
        GetTransform().SetParent(&node, true);
        GetTransform().SetPositionAndRotation(position, rotation);
    }
}

void AudioObject::SetPosition(const glm::vec3& position) {
    GetTransform().SetPosition(position);
}

void AudioObject::SetPositionRotation(const glm::vec3& position, const glm::quat& rotation) {
    GetTransform().SetPositionAndRotation(position, rotation);
}

} // namespace Audio
