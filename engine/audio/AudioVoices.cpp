// The OpenAL side of the audio system: the device, its voices, and keeping each voice in step
// with the source that holds it.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Listener.h"
#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <algorithm>
#include <cmath>

namespace Engine::Audio {

// Silence is expressed by what this leaves unset: on either early return _device stays null and
// _voices stays empty, so no slot can gain a voice and the per-voice functions below return at
// once.
void AudioSystem::OpenDevice(const AudioSystemDef& def) {
    if (!def.OpenDevice) {
        Log::Info("Audio: running silently (no device requested)");
        return;
    }
    _device = DeviceState::Open();
    if (_device == nullptr) {
        return;
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    // The listener stays at the origin; sources are placed relative to the pose we keep.
    const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alListenerfv(AL_ORIENTATION, orientation);
    Audio::Listener::ApplyToDevice();
    _appliedMasterVolume = Audio::Listener::MasterVolume();

    // A negative MaxVoices becomes 0; cast to size_t unclamped, it would ask reserve for an
    // enormous count.
    const int wanted = std::max(def.MaxVoices, 0);
    _voices.reserve(static_cast<std::size_t>(wanted));
    for (int i = 0; i < wanted; ++i) {
        ALuint name = 0;
        // Clears any earlier error, so the check after alGenSources reflects that call alone.
        alGetError();
        alGenSources(1, &name);
        if (alGetError() != AL_NO_ERROR) {
            // Running out of sources is no failure: if the 17th of 32 is refused, the pool simply
            // has 16 voices.
            break;
        }
        // Positions on this source are read as offsets from the listener, which is the form
        // ApplyPlacement supplies.
        alSourcei(name, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(name, AL_REFERENCE_DISTANCE, _referenceDistance);
        alSourcef(name, AL_MAX_DISTANCE, _maxDistance);
        _voices.push_back(Voice{name, -1});
    }
    if (static_cast<int>(_voices.size()) < wanted) {
        Log::Warning("Audio: the device offers {} of {} voices", _voices.size(), wanted);
    }
    Log::Info("Audio: output '{}' with {} voices", _device->Name, _voices.size());
}

void AudioSystem::CloseDevice() {
    if (_device == nullptr) {
        return;
    }
    // Sources go before buffers because OpenAL refuses to delete a buffer that is still attached
    // to a source. The device goes last, as all these calls need its context.
    for (Voice& voice : _voices) {
        alSourceStop(voice.Source);
        alSourcei(voice.Source, AL_BUFFER, 0);
        alDeleteSources(1, &voice.Source);
    }
    _voices.clear();
    _clips.ForEach([](ClipHandle, ClipSlot& clip) {
        if (clip.Buffer != 0) {
            alDeleteBuffers(1, &clip.Buffer);
            clip.Buffer = 0;
        }
    });
    _device.reset();
}

int AudioSystem::FindFreeVoice() const {
    for (std::size_t i = 0; i < _voices.size(); ++i) {
        if (_voices[i].Owner < 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The least important voice: highest priority number, then the one that started first.
int AudioSystem::FindVictim(int priority, bool mayStealEqual) const {
    // Needs every voice to be owned, since OwnerOf turns Owner into a slot index; TryGiveVoice
    // only calls this once FindFreeVoice has found nothing. With priorities 128, 200, 200 and play
    // orders 5, 9, 7, the third voice is chosen: it ties on 200 but started before the second.
    int victim = -1;
    for (std::size_t i = 0; i < _voices.size(); ++i) {
        const SourceSlot& owner = OwnerOf(_voices[i]);
        if (victim < 0) {
            victim = static_cast<int>(i);
            continue;
        }
        const SourceSlot& best = OwnerOf(_voices[static_cast<std::size_t>(victim)]);
        if (owner.Priority > best.Priority ||
            (owner.Priority == best.Priority && owner.PlayOrder < best.PlayOrder)) {
            victim = static_cast<int>(i);
        }
    }
    if (victim < 0) {
        return -1;
    }
    const int victimPriority = OwnerOf(_voices[static_cast<std::size_t>(victim)]).Priority;
    // Even the least important voice may outrank the request. A victim at 128 yields to a request
    // at 128 only with mayStealEqual, and to one at 200 in neither case.
    const bool gives = mayStealEqual ? victimPriority >= priority : victimPriority > priority;
    return gives ? victim : -1;
}

bool AudioSystem::TryGiveVoice(SourceSlot& slot, bool mayStealEqual) {
    if (_voices.empty()) {
        return false;
    }
    int voice = FindFreeVoice();
    if (voice < 0) {
        voice = FindVictim(slot.Priority, mayStealEqual);
        if (voice < 0) {
            return false;
        }
        // Keeping the cursor lets the displaced source carry on virtually from the frame last
        // heard. It must happen before BindVoice overwrites the voice's Owner.
        ReleaseVoice(OwnerOf(_voices[static_cast<std::size_t>(voice)]), true);
    }
    BindVoice(slot, voice);
    return true;
}

// Links slot and voice in both directions, then loads the slot's whole state onto the OpenAL
// source, as the previous owner's settings are still on it. The caller must pass a free voice.
void AudioSystem::BindVoice(SourceSlot& slot, int voice) {
    const ClipSlot* clip = Resolve(slot.Clip);
    Voice& v = _voices[static_cast<std::size_t>(voice)];
    v.Owner = static_cast<int>(slot.Index);
    slot.Voice = voice;
    alSourceRewind(v.Source); // back to initial, so SyncVoicePlayback starts it
    alSourcei(v.Source, AL_BUFFER, static_cast<ALint>(clip != nullptr ? clip->Buffer : 0));
    alSourcei(v.Source, AL_LOOPING, slot.Loop ? AL_TRUE : AL_FALSE);
    ApplyGain(slot);
    ApplyPitch(slot);
    ApplyPlacement(slot);
    // Set after the buffer, because the offset refers to the attached buffer, and before playback
    // starts, so the clip begins there. The fraction is dropped: a cursor of 1234.7 starts at
    // frame 1234.
    alSourcei(v.Source, AL_SAMPLE_OFFSET, static_cast<ALint>(slot.Cursor));
    SyncVoicePlayback(slot);
}

void AudioSystem::ReleaseVoice(SourceSlot& slot, bool keepCursor) {
    if (slot.Voice < 0) {
        return;
    }
    if (keepCursor) {
        // Read before alSourceStop, since a stopped source reports offset 0.
        slot.Cursor = VoiceCursor(slot);
    }
    Voice& v = _voices[static_cast<std::size_t>(slot.Voice)];
    alSourceStop(v.Source);
    // Detaching lets the clip's buffer be deleted later, even while this voice sits idle.
    alSourcei(v.Source, AL_BUFFER, 0);
    v.Owner = -1;
    slot.Voice = -1;
}

// OpenAL has no "playing but still": pitch 0 holds the voice paused while the source reads as playing.
void AudioSystem::SyncVoicePlayback(const SourceSlot& slot) {
    if (slot.Voice < 0) {
        return;
    }
    const ALuint name = _voices[static_cast<std::size_t>(slot.Voice)].Source;
    ALint state = AL_INITIAL;
    alGetSourcei(name, AL_SOURCE_STATE, &state);
    const bool shouldRun = slot.State == PlayState::Playing && slot.Pitch > 0.0f;
    // AL_STOPPED is left out on purpose: it means the clip has run to its end, and playing it
    // again here would restart it from the beginning.
    if (shouldRun && (state == AL_INITIAL || state == AL_PAUSED)) {
        alSourcePlay(name);
    } else if (!shouldRun && state == AL_PLAYING) {
        alSourcePause(name);
    }
}

void AudioSystem::ApplyGain(const SourceSlot& slot) {
    if (slot.Voice < 0) {
        return;
    }
    // Master volume is not a factor here because the listener's gain already applies it. A source
    // at 0.5 in a group at 0.4 gets a gain of 0.2.
    alSourcef(_voices[static_cast<std::size_t>(slot.Voice)].Source, AL_GAIN,
              slot.Volume * GroupVolume(slot.Group));
}

void AudioSystem::ApplyPitch(const SourceSlot& slot) {
    if (slot.Voice < 0) {
        return;
    }
    // The voice is paused at pitch 0; OpenAL only needs a pitch it can step with.
    const float pitch = slot.Pitch > 0.0f ? slot.Pitch : 1.0f;
    alSourcef(_voices[static_cast<std::size_t>(slot.Voice)].Source, AL_PITCH, pitch);
}

void AudioSystem::ApplyPlacement(const SourceSlot& slot) {
    if (slot.Voice < 0) {
        return;
    }
    const glm::vec3 local = _listener.ToListener(slot.Position, slot.SpatialBlend);
    alSource3f(_voices[static_cast<std::size_t>(slot.Voice)].Source, AL_POSITION, local.x, local.y, local.z);
}

// Requires a slot that holds a voice, as slot.Voice is used as an index unchecked. The result is
// in whole frames, matching Cursor's unit.
double AudioSystem::VoiceCursor(const SourceSlot& slot) const {
    ALint offset = 0;
    alGetSourcei(_voices[static_cast<std::size_t>(slot.Voice)].Source, AL_SAMPLE_OFFSET, &offset);
    return static_cast<double>(offset);
}

// Free voices go to the most important voiceless playing sources.
void AudioSystem::ReassignFreeVoices() {
    if (_voices.empty()) {
        return;
    }
    // Each pass fills the voice it found, so the loop ends when no voice is free or no candidate
    // is left. Ties go to the source started last, mirroring FindVictim, which gives up the one
    // started first.
    for (int voice = FindFreeVoice(); voice >= 0; voice = FindFreeVoice()) {
        SourceSlot* best = nullptr;
        _sources.ForEach([&](SourceHandle, SourceSlot& slot) {
            if (slot.Voice >= 0 || slot.State != PlayState::Playing || Resolve(slot.Clip) == nullptr) {
                return;
            }
            if (best == nullptr || slot.Priority < best->Priority ||
                (slot.Priority == best->Priority && slot.PlayOrder > best->PlayOrder)) {
                best = &slot;
            }
        });
        if (best == nullptr) {
            return;
        }
        BindVoice(*best, voice);
    }
}

} // namespace Engine::Audio
