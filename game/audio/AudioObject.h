#pragma once
// A pooled sound object: a scene object with its own audio source that plays one sound event and
// follows its playback through the update system until it has finished; the auto pooler's sweep
// then reclaims it. A delayed start plays the source at pitch 0 for the event's delay. A delayed
// decommission fades the volume out over the event's FadeOutDuration and returns the object.
//
// Reclaiming (IsAvailable): a looping sound without a time limit never counts as finished; with
// one, once it has played that long. A one-shot counts as finished once its source stopped and
// it left the update system.
#include "engine/audio/AudioSource.h"
#include "engine/core/Weak.h"
#include "game/core/Updatables.h"
#include "game/pooling/GenericPoolElement.h"
#include "game/pooling/IDelayedDespawnElement.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Audio {

class AudioEvent;

class AudioObject : public Pooling::GenericPoolElement,
                    public Pooling::IDelayedDespawnElement,
                    public UpdateSys::IUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("LoopingDurationTimeLimit", &AudioObject::LoopingDurationTimeLimit)
            .Field("_mimicSource", &AudioObject::_mimicSource)
            .Field("IgnoreTimeScale", &AudioObject::IgnoreTimeScale);
    }

    // Global playback-speed factor of every sound object that doesn't ignore it.
    static inline float TimeScale = 1.0f;

    // Seconds after which a looping sound counts as finished; 0 or less: never.
    float LoopingDurationTimeLimit = 0.0f;
    bool IgnoreTimeScale = false;
    // Registered with the update system and following its playback.
    bool UpdateRunning = false;

    const AudioEvent* GetAudioEvent() const { return _ae; }
    void SetAudioEvent(const AudioEvent* ae);
    // Null only when the template has no audio source.
    Engine::AudioSource* MimicSource() const { return _mimicSource.Get(); }
    float VolumeModifier() const { return _volumeModifier; }
    void SetVolumeModifier(float modifier);
    float PlayPitch() const { return _pitch; }
    float InitialVolume() const { return _initialVolume; }
    bool ShouldDecommission() const { return _shouldDecommission; }
    // The update system's running total when playback was initialised.
    float StartTime() const { return _startTime; }

    // Takes the event, samples its volume, fixes the pitch (stretched to fitDuration when fit)
    // and starts playing.
    void Initialize(const AudioEvent* ae, bool fit, float fitDuration);
    void StartupUpdate();
    // True while the object should go on following its playback.
    bool PerformUpdateLogic(float dt);
    void DoUpdate(float dt);
    void InterruptUpdate();
    void Stop();
    void AddPitchModifier(float pitch);

    void AttachTo(Engine::Transform& node, const glm::vec3& position);
    void AttachTo(Engine::Transform& node, const glm::vec3& position, const glm::quat& rotation);
    void SetPosition(const glm::vec3& position);
    void SetPositionRotation(const glm::vec3& position, const glm::quat& rotation);
    void Detach() override;
    void DelayedDecommission() override;

    bool IsAvailable() const override;
    void OnSystemUpdate(float deltaTime) override;

protected:
    void Awake() override;
    void OnCommission() override;
    void OnDecommission() override;
    void OnElementDestroy() override;

private:
    void ApplyVolume(Engine::AudioSource& source) const;

    const AudioEvent* _ae = nullptr; // assets live until the asset database is reset
    Engine::Weak<Engine::AudioSource> _mimicSource;
    float _volumeModifier = 1.0f;
    float _startTime = 0.0f;
    float _pitch = 0.0f;
    float _decommissionTimeStart = 0.0f;
    float _delayBeforePlaying = 0.0f;
    bool _looping = false;
    float _initialVolume = 0.0f;
    bool _shouldDecommission = false;
    float _lerpStartVolume = 0.0f;
    bool _hasAE = false;
};

} // namespace Audio
