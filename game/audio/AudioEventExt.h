#pragma once
// Playing sound events on pooled sound objects. PoolPlay(ae) is the whole call for a one-shot:
// the sound object comes from the auto pooler, follows its own playback and is reclaimed by the
// auto pooler's sweep when it has finished. Callers don't keep or stop it.
//
// At most MaxSimultaneousPlays one-shots of one event are held at once (playing, or finished and
// not yet swept): a further play reclaims a finished one, else cuts the oldest. A crowd of the
// same hit only muddies the mix, and every held sound object keeps an audio source. Looping
// sounds are never cut.
//
// Every form returns null (and plays nothing) when the event is null or no sound object can be
// taken (no auto pooler, no AudioObjectPrefab: logged).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {
class Transform;
}

namespace Audio {

class AudioEvent;
class AudioObject;

// The further choices of PoolPlay.
struct PoolPlayOptions {
    int NonRepeatIndex = -1;               // the clip played last time, not to be chosen again
    int* ChosenIndex = nullptr;            // receives the chosen clip index (-1: the only clip)
    float LoopingDurationTimeLimit = 0.0f; // a looping sound counts as finished after this long
    bool Fit = false;                      // stretch the sound to last FitDuration seconds
    float FitDuration = 0.0f;
};

class AudioEventExt {
public:
    static constexpr int MaxSimultaneousPlays = 8;

    static AudioObject* PoolPlay(const AudioEvent* ae);
    static AudioObject* PoolPlay(const AudioEvent* ae, const PoolPlayOptions& options);
    static AudioObject* PoolPlay(const AudioEvent* ae, const glm::vec3& position,
                                 const PoolPlayOptions& options = {});
    static AudioObject* PoolPlay(const AudioEvent* ae, const glm::vec3& position, const glm::quat& rotation,
                                 const PoolPlayOptions& options = {});
    // Attached to `parent`, placed at the world `position`.
    static AudioObject* PoolPlay(const AudioEvent* ae, Engine::Transform& parent, const glm::vec3& position,
                                 const PoolPlayOptions& options = {});

    // Only takes a sound object from the auto pooler and places it; nothing is set up or played.
    static AudioObject* AutoPoolAS(const AudioEvent* ae);
    static AudioObject* AutoPoolAS(const AudioEvent* ae, const glm::vec3& position);
    static AudioObject* AutoPoolAS(const AudioEvent* ae, const glm::vec3& position,
                                   const glm::quat& rotation);
    static AudioObject* AutoPoolAS(const AudioEvent* ae, Engine::Transform& parent,
                                   const glm::vec3& position);

    // Sets up and starts a sound object already taken.
    static void SetupAndPlay(AudioObject& audioObject, const AudioEvent* ae);

private:
    static AudioObject* Play(AudioObject* audioObject, const AudioEvent* ae, const PoolPlayOptions& options);
};

} // namespace Audio
