/*
 * Plays sound events on objects borrowed from the auto pooler. Each PoolPlay form takes an object
 * through Take, which first makes room among the plays of that event, then places it if asked and
 * hands it to Play for setup and start. A null object passes through every step and comes out as
 * the null result, so the checks sit in Take and Play and the overloads stay short.
 */
#include "game/audio/AudioEventExt.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/audio/AudioEvent.h"
#include "game/audio/AudioObject.h"
#include "game/pooling/AutoPooler.h"
#include "game/pooling/GenericPool.h"
#include "game/pooling/PoolingExt.h"

namespace Audio {
namespace {

void MakeRoomFor(Pooling::AutoPooler& pooler, const AudioEvent& ae) {
    if (ae.IsLooping()) {
        return; // a loop belongs to whoever started it
    }
    const Pooling::GenericPool* pool = pooler.FindPool(pooler.AudioObjectPrefab);
    if (pool == nullptr) {
        return;
    }
    // The pool is shared by all sound events, so the loop has to pick out the objects playing this
    // one, compared by asset address.
    const Pooling::ElementSet& inUse = pool->InUseElements();
    int held = 0;
    AudioObject* finished = nullptr;
    AudioObject* oldest = nullptr;
    for (int i = 0; i < inUse.Count(); ++i) {
        auto* object = dynamic_cast<AudioObject*>(inUse.At(i));
        if (object == nullptr || object->GetAudioEvent() != &ae) {
            continue;
        }
        ++held;
        // The first finished object is enough, since reclaiming it cuts nothing audible.
        if (finished == nullptr && object->IsAvailable()) {
            finished = object;
        }
        // The strict comparison keeps the earlier element when two started at the same time.
        if (oldest == nullptr || object->StartTime() < oldest->StartTime()) {
            oldest = object;
        }
    }
    // With 8 held, one is given up so that the play about to start is the eighth again; with 7
    // held nothing is touched. Reaching the limit also means `oldest` is set, so the victim is
    // never null.
    if (held < AudioEventExt::MaxSimultaneousPlays) {
        return;
    }
    AudioObject* victim = finished != nullptr ? finished : oldest;
    // Done after the loop, so the in-use set is not altered while it is being indexed.
    victim->Stop();
    victim->Decommission();
}

AudioObject* Take(const AudioEvent* ae) {
    if (ae == nullptr) {
        return nullptr; // an unset sound is authored silence, not an error
    }
    Pooling::AutoPooler* pooler = Pooling::PoolingExt::GetAutoPooler();
    if (pooler == nullptr) {
        Engine::Log::Error("AudioEventExt: no auto pooler to take a sound object from for '{}'", ae->Path());
        return nullptr;
    }
    if (pooler->AudioObjectPrefab == nullptr) {
        Engine::Log::Error("AudioEventExt: the auto pooler has no AudioObjectPrefab; '{}' not played",
                           ae->Path());
        return nullptr;
    }
    // Has to run before the object is taken: a new object would not carry this event yet and would
    // not be counted.
    MakeRoomFor(*pooler, *ae);
    return pooler->InstantiateFromPool<AudioObject>(pooler->AudioObjectPrefab);
}

} // namespace

AudioObject* AudioEventExt::Play(AudioObject* audioObject, const AudioEvent* ae,
                                 const PoolPlayOptions& options) {
    // Also covers a null event, for which Take gives no object, so `ae` can be used freely below.
    if (audioObject == nullptr) {
        return nullptr;
    }
    // Written on every play, because a pooled object may still hold the limit of its previous use.
    audioObject->LoopingDurationTimeLimit = options.LoopingDurationTimeLimit;
    // Setup prepares the audio source and picks the clip; Initialize then starts playback, so the
    // order matters. The chosen index can be passed back as NonRepeatIndex next time to avoid a
    // repeat.
    const int chosen = ae->Setup(*audioObject, options.NonRepeatIndex);
    if (options.ChosenIndex != nullptr) {
        *options.ChosenIndex = chosen;
    }
    audioObject->Initialize(ae, options.Fit, options.FitDuration);
    return audioObject;
}

AudioObject* AudioEventExt::PoolPlay(const AudioEvent* ae) {
    return Play(Take(ae), ae, {});
}

AudioObject* AudioEventExt::PoolPlay(const AudioEvent* ae, const PoolPlayOptions& options) {
    return Play(Take(ae), ae, options);
}

AudioObject* AudioEventExt::PoolPlay(const AudioEvent* ae, const glm::vec3& position,
                                     const PoolPlayOptions& options) {
    // The object is placed before Play runs, so the sound starts at its position and not where the
    // object was last used.
    return Play(AutoPoolAS(ae, position), ae, options);
}

AudioObject* AudioEventExt::PoolPlay(const AudioEvent* ae, const glm::vec3& position,
                                     const glm::quat& rotation, const PoolPlayOptions& options) {
    return Play(AutoPoolAS(ae, position, rotation), ae, options);
}

AudioObject* AudioEventExt::PoolPlay(const AudioEvent* ae, Engine::Transform& parent,
                                     const glm::vec3& position, const PoolPlayOptions& options) {
    return Play(AutoPoolAS(ae, parent, position), ae, options);
}

AudioObject* AudioEventExt::AutoPoolAS(const AudioEvent* ae) {
    return Take(ae);
}

AudioObject* AudioEventExt::AutoPoolAS(const AudioEvent* ae, const glm::vec3& position) {
    AudioObject* audioObject = Take(ae);
    if (audioObject != nullptr) {
        audioObject->SetPosition(position);
    }
    return audioObject;
}

AudioObject* AudioEventExt::AutoPoolAS(const AudioEvent* ae, const glm::vec3& position,
                                       const glm::quat& rotation) {
    AudioObject* audioObject = Take(ae);
    if (audioObject != nullptr) {
        audioObject->SetPositionRotation(position, rotation);
    }
    return audioObject;
}

AudioObject* AudioEventExt::AutoPoolAS(const AudioEvent* ae, Engine::Transform& parent,
                                       const glm::vec3& position) {
    AudioObject* audioObject = Take(ae);
    if (audioObject != nullptr) {
        audioObject->AttachTo(parent, position);
    }
    return audioObject;
}

void AudioEventExt::SetupAndPlay(AudioObject& audioObject, const AudioEvent* ae) {
    if (ae == nullptr) {
        return;
    }
    // -1 rules out no clip. Unlike Play, this leaves the object's LoopingDurationTimeLimit as the
    // caller set it.
    ae->Setup(audioObject, -1);
    audioObject.Initialize(ae, false, 0.0f);
}

} // namespace Audio
