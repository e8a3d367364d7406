/*
 * Plays clips through a limited number of device voices. Each source has a slot with its settings,
 * play state and cursor; a playing source either holds an OpenAL voice or runs silently, with
 * Update moving its cursor in game time. Setters write the slot first and then bring a held voice
 * in line, so the settings outlast the voice. Update ends finished sources before it deals with
 * free voices. Calls on a dead handle change nothing, and queries on one return defaults.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipDecoder.h"
#include "engine/audio/Listener.h"
#include "engine/core/Log.h"

#include <AL/al.h>
#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine::Audio {
namespace {
// NaN reads as the low end, so a bad division upstream can't poison the mix.
float ClampFinite(float value, float low, float high) {
    // A comparison with NaN is false, which selects low. In the range 0 to 1, 1.7 gives 1 and -0.2
    // gives 0.
    return value > low ? std::min(value, high) : low;
}
} // namespace

// The maximum distance is never below the reference distance: 5 and 2 become 5 and 5. It reads
// _referenceDistance, so that member must be declared before it in the class.
AudioSystem::AudioSystem(const AudioSystemDef& def)
    : _referenceDistance(std::max(def.ReferenceDistance, 0.0f)),
      _maxDistance(std::max(def.MaxDistance, _referenceDistance)) {
    _maxSources = std::max(def.MaxSources, 0);
    _sources.Reserve(static_cast<std::size_t>(_maxSources));
    for (const std::string& name : def.MixerGroups) {
        // A repeated name adds no second group, since a lookup by name would only reach the first.
        if (FindMixerGroup(name).IsNone()) {
            _groups.push_back(GroupSlot{name, 1.0f});
        }
    }
    OpenDevice(def);
}

AudioSystem::~AudioSystem() {
    CloseDevice();
}

bool AudioSystem::HasDevice() const {
    return _device != nullptr;
}

std::string_view AudioSystem::DeviceName() const {
    return _device != nullptr ? std::string_view(_device->Name) : std::string_view();
}

int AudioSystem::VoicesInUse() const {
    return static_cast<int>(
        std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.Owner >= 0; }));
}

void AudioSystem::Update(float deltaTime) {
    // A negative or NaN step counts as 0, so cursors never run backwards.
    const float dt = deltaTime > 0.0f ? deltaTime : 0.0f;
    // The applied value is remembered, so the device is only called after the master volume has
    // changed.
    if (_device != nullptr && _appliedMasterVolume != Audio::Listener::MasterVolume()) {
        Audio::Listener::ApplyToDevice();
        _appliedMasterVolume = Audio::Listener::MasterVolume();
    }
    _sources.ForEach([&](SourceHandle, SourceSlot& slot) {
        if (slot.State != PlayState::Playing) {
            return;
        }
        const ClipSlot* clip = Resolve(slot.Clip);
        if (clip == nullptr) {
            ResetSlot(slot);
            return;
        }
        if (slot.Voice >= 0) {
            // Starts as playing because a failed OpenAL query leaves the value alone; the source
            // then isn't ended by mistake.
            ALint state = AL_PLAYING;
            alGetSourcei(_voices[static_cast<std::size_t>(slot.Voice)].Source, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED) { // reached the clip's end
                ReleaseVoice(slot, false);
                slot.State = PlayState::Stopped;
                slot.Cursor = 0.0;
            } else if (slot.SpatialBlend > 0.0f) {
                ApplyPlacement(slot);
            }
            return;
        }
        const double frames = clip->Info.SampleCount;
        // Nothing plays on the device here, so the position is counted in frames: half a second at
        // pitch 2 and 44100 Hz adds 44100. At pitch 0 the cursor stands still and the source stays
        // playing.
        slot.Cursor += static_cast<double>(dt) * slot.Pitch * clip->Info.SampleRate;
        if (slot.Cursor >= frames) {
            // The remainder keeps the loop in time: in a clip of 1000 frames, 2300 becomes 300. An
            // empty clip stops even when looping, because fmod by zero would give NaN.
            if (slot.Loop && frames > 0.0) {
                slot.Cursor = std::fmod(slot.Cursor, frames);
            } else {
                slot.State = PlayState::Stopped;
                slot.Cursor = 0.0;
            }
        }
    });
    // Runs after the loop so that it sees the voices that sources ending in this frame gave up.
    ReassignFreeVoices();
}

// --- Clips

Result<ClipHandle> AudioSystem::LoadClip(const std::string& name, const std::string& path) {
    // A loaded name wins over the path: the file isn't read, even if it is a different one.
    if (const ClipHandle loaded = FindClip(name); !loaded.IsNone()) {
        return Result<ClipHandle>::Success(loaded);
    }
    const Result<DecodedClip> decoded = DecodeClipFile(path);
    if (!decoded) {
        // Only decoding errors are logged here; CreateClip logs its own.
        Log::Error("Audio: can't load clip '{}': {}", name, decoded.Error());
        return Result<ClipHandle>::Failure(decoded.Error());
    }
    const DecodedClip& clip = decoded.Value();
    return CreateClip(name, clip.Samples, clip.Channels, clip.SampleRate);
}

Result<ClipHandle> AudioSystem::CreateClip(const std::string& name, std::span<const std::int16_t> samples,
                                           int channels, int sampleRate) {
    // The first check that fails sets the message, and the later steps run only while it is empty.
    // That leaves one place to log and return every failure.
    std::string error;
    // Must stay ahead of the whole-frame check, which divides by the channel count.
    if (channels != 1 && channels != 2) {
        error = "clip '" + name + "': " + std::to_string(channels) + " channels; only mono and stereo play";
    } else if (sampleRate <= 0) {
        error = "clip '" + name + "': invalid sample rate " + std::to_string(sampleRate);
    } else if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        error = "clip '" + name + "': sample count is not a whole number of frames";
    } else if (!FindClip(name).IsNone()) {
        error = "clip '" + name + "' is already loaded";
    }
    ClipInfo info;
    if (error.empty()) {
        info.Channels = channels;
        info.SampleRate = sampleRate;
        // SampleCount is in frames, not single samples: 88200 stereo samples are 44100 frames, or
        // one second at 44100 Hz. Cursors and sample positions use the same unit.
        info.SampleCount = static_cast<int>(samples.size() / static_cast<std::size_t>(channels));
        info.Length = static_cast<float>(static_cast<double>(info.SampleCount) / sampleRate);
    }
    // Stays 0 without a device, which tells UnloadClip that there is no buffer to delete.
    ALuint buffer = 0;
    if (error.empty() && _device != nullptr) {
        // Clears an error left by earlier calls, so the check below judges only this upload.
        alGetError();
        alGenBuffers(1, &buffer);
        alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                     static_cast<ALsizei>(samples.size_bytes()), sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            // No clip owns the buffer yet, so it has to be deleted here or it would leak.
            alDeleteBuffers(1, &buffer);
            error = "clip '" + name + "': the device refused its samples";
        }
    }
    if (!error.empty()) {
        Log::Error("Audio: {}", error);
        return Result<ClipHandle>::Failure(error);
    }
    return Result<ClipHandle>::Success(AddClip(name, info, buffer));
}

ClipHandle AudioSystem::AddClip(const std::string& name, const ClipInfo& info, std::uint32_t buffer) {
    return _clips.Add(ClipSlot{name, info, buffer});
}

void AudioSystem::UnloadClip(ClipHandle clip) {
    const ClipSlot* unloaded = Resolve(clip);
    if (unloaded == nullptr) {
        return;
    }
    const std::uint32_t buffer = unloaded->Buffer;
    // OpenAL refuses to delete a buffer that a source still uses, so voices playing the clip are
    // released before the buffer goes. Paused and stopped sources lose the handle as well.
    _sources.ForEach([&](SourceHandle, SourceSlot& slot) {
        if (slot.Clip == clip) {
            ReleaseVoice(slot, false);
            slot.State = PlayState::Stopped;
            slot.Cursor = 0.0;
            slot.Clip = {};
        }
    });
    if (buffer != 0) {
        alDeleteBuffers(1, &buffer);
    }
    _clips.Remove(clip);
}

bool AudioSystem::IsValid(ClipHandle clip) const {
    return Resolve(clip) != nullptr;
}

ClipHandle AudioSystem::FindClip(std::string_view name) const {
    for (std::uint32_t i = 0; i < _clips.SlotCount(); ++i) {
        // Freed slots stay in the range and must be skipped. CreateClip refuses a second clip of
        // the same name, so the first match is enough.
        if (_clips.IsAlive(i) && _clips.At(i).Name == name) {
            return _clips.HandleOf(i);
        }
    }
    return {};
}

ClipInfo AudioSystem::Info(ClipHandle clip) const {
    const ClipSlot* c = Resolve(clip);
    return c != nullptr ? c->Info : ClipInfo{};
}

std::string_view AudioSystem::Name(ClipHandle clip) const {
    const ClipSlot* c = Resolve(clip);
    // The view reads the name held in the clip's slot, so don't keep it after the clip is
    // unloaded.
    return c != nullptr ? std::string_view(c->Name) : std::string_view();
}

const AudioSystem::ClipSlot* AudioSystem::Resolve(ClipHandle clip) const {
    return _clips.Get(clip);
}

// --- Mixer groups

MixerGroup AudioSystem::FindMixerGroup(std::string_view name) const {
    for (std::size_t i = 0; i < _groups.size(); ++i) {
        if (_groups[i].Name == name) {
            // The place in the list is the handle, so groups must not be reordered or removed
            // while handles are in use.
            return MixerGroup{static_cast<std::int32_t>(i)};
        }
    }
    return {};
}

std::string_view AudioSystem::Name(MixerGroup group) const {
    return group.Index >= 0 && group.Index < MixerGroupCount()
               ? std::string_view(_groups[static_cast<std::size_t>(group.Index)].Name)
               : std::string_view();
}

void AudioSystem::SetGroupVolume(MixerGroup group, float volume) {
    if (group.Index < 0 || group.Index >= MixerGroupCount()) {
        return;
    }
    // Stored for sources that get a voice later; the loop below brings it to those that hold one
    // now.
    _groups[static_cast<std::size_t>(group.Index)].Volume = ClampFinite(volume, 0.0f, 1.0f);
    for (const Voice& voice : _voices) {
        if (voice.Owner >= 0 && OwnerOf(voice).Group == group) {
            ApplyGain(OwnerOf(voice));
        }
    }
}

float AudioSystem::GroupVolume(MixerGroup group) const {
    // No group or an unknown one gives 1, which leaves a source's volume as it is when multiplied
    // in.
    return group.Index >= 0 && group.Index < MixerGroupCount()
               ? _groups[static_cast<std::size_t>(group.Index)].Volume
               : 1.0f;
}

// --- Listener

void AudioSystem::SetListenerPose(glm::vec3 position, glm::vec3 forward, glm::vec3 up) {
    // Set before the loop, so that every voice is placed against the new pose.
    _listener.SetPose(position, forward, up);
    for (const Voice& voice : _voices) {
        if (voice.Owner >= 0) {
            ApplyPlacement(OwnerOf(voice));
        }
    }
}

// --- Sources

SourceHandle AudioSystem::CreateSource() {
    if (_sources.Count() >= _maxSources) {
        // Callers may try again at every call, as AudioSource does; the flag keeps them from
        // filling the log.
        if (!_warnedSourcesFull) {
            Log::Warning("Audio: all {} sources are in use; raise MaxSources", _maxSources);
            _warnedSourcesFull = true;
        }
        return {};
    }
    const SourceHandle handle = _sources.Emplace();
    // Lets code that is handed only the slot tell which source it belongs to.
    _sources.At(handle.Index).Index = handle.Index;
    return handle;
}

void AudioSystem::ReleaseSource(SourceHandle source) {
    SourceSlot* slot = Resolve(source);
    if (slot == nullptr) {
        return;
    }
    // Has to come before the removal: afterwards the voice would still be marked as owned by a
    // slot that is gone.
    ReleaseVoice(*slot, false);
    _sources.Remove(source);
}

bool AudioSystem::IsValid(SourceHandle source) const {
    return Resolve(source) != nullptr;
}

AudioSystem::SourceSlot* AudioSystem::Resolve(SourceHandle source) {
    return _sources.Get(source);
}

const AudioSystem::SourceSlot* AudioSystem::Resolve(SourceHandle source) const {
    return _sources.Get(source);
}

void AudioSystem::ResetSlot(SourceSlot& slot) {
    ReleaseVoice(slot, false);
    slot.State = PlayState::Stopped;
    // Cleared after the release, so the source is left at the clip's start whatever the release
    // did to the cursor.
    slot.Cursor = 0.0;
}

void AudioSystem::SetClip(SourceHandle source, ClipHandle clip) {
    SourceSlot* slot = Resolve(source);
    if (slot == nullptr) {
        return;
    }
    // Stops the source even when the clip is the same, so a cursor from the old clip never carries
    // over into a shorter one.
    ResetSlot(*slot);
    slot->Clip = Resolve(clip) != nullptr ? clip : ClipHandle{};
}

ClipHandle AudioSystem::Clip(SourceHandle source) const {
    const SourceSlot* slot = Resolve(source);
    return slot != nullptr ? slot->Clip : ClipHandle{};
}

void AudioSystem::SetVolume(SourceHandle source, float volume) {
    if (SourceSlot* slot = Resolve(source)) {
        slot->Volume = ClampFinite(volume, 0.0f, 1.0f);
        ApplyGain(*slot);
    }
}

float AudioSystem::Volume(SourceHandle source) const {
    const SourceSlot* slot = Resolve(source);
    return slot != nullptr ? slot->Volume : 1.0f;
}

void AudioSystem::SetPitch(SourceHandle source, float pitch) {
    if (SourceSlot* slot = Resolve(source)) {
        slot->Pitch = ClampFinite(pitch, 0.0f, MaxPitch);
        ApplyPitch(*slot);
        // Pitch 0 halts progress without changing the play state, so the voice's playback is
        // brought in line after the pitch.
        SyncVoicePlayback(*slot);
    }
}

float AudioSystem::Pitch(SourceHandle source) const {
    const SourceSlot* slot = Resolve(source);
    return slot != nullptr ? slot->Pitch : 1.0f;
}

void AudioSystem::SetLoop(SourceHandle source, bool loop) {
    if (SourceSlot* slot = Resolve(source)) {
        slot->Loop = loop;
        // Without a voice there is nothing to tell the device: Update reads Loop itself when the
        // cursor passes the end.
        if (slot->Voice >= 0) {
            alSourcei(_voices[static_cast<std::size_t>(slot->Voice)].Source, AL_LOOPING,
                      loop ? AL_TRUE : AL_FALSE);
        }
    }
}

bool AudioSystem::Loop(SourceHandle source) const {
    const SourceSlot* slot = Resolve(source);
    return slot != nullptr && slot->Loop;
}

void AudioSystem::SetPriority(SourceHandle source, int priority) {
    if (SourceSlot* slot = Resolve(source)) {
        // Only stored; no voice changes hands at this point.
        slot->Priority = std::clamp(priority, 0, LowestPriority);
    }
}

int AudioSystem::Priority(SourceHandle source) const {
    const SourceSlot* slot = Resolve(source);
    return slot != nullptr ? slot->Priority : DefaultPriority;
}

void AudioSystem::SetSpatialBlend(SourceHandle source, float blend) {
    if (SourceSlot* slot = Resolve(source)) {
        slot->SpatialBlend = ClampFinite(blend, 0.0f, 1.0f);
        ApplyPlacement(*slot);
    }
}

float AudioSystem::SpatialBlend(SourceHandle source) const {
    const SourceSlot* slot = Resolve(source);
    return slot != nullptr ? slot->SpatialBlend : 0.0f;
}

void AudioSystem::SetMixerGroup(SourceHandle source, MixerGroup group) {
    if (SourceSlot* slot = Resolve(source)) {
        // An index out of range is kept as no group, so later code can rely on the slot's group
        // being none or valid.
        slot->Group = group.Index >= 0 && group.Index < MixerGroupCount() ? group : MixerGroup{};
        ApplyGain(*slot);
    }
}

MixerGroup AudioSystem::Group(SourceHandle source) const {
    const SourceSlot* slot = Resolve(source);
    return slot != nullptr ? slot->Group : MixerGroup{};
}

void AudioSystem::SetPosition(SourceHandle source, glm::vec3 world) {
    if (SourceSlot* slot = Resolve(source)) {
        slot->Position = world;
        ApplyPlacement(*slot);
    }
}

glm::vec3 AudioSystem::Position(SourceHandle source) const {
    const SourceSlot* slot = Resolve(source);
    return slot != nullptr ? slot->Position : glm::vec3(0.0f);
}

void AudioSystem::SetSamplePosition(SourceHandle source, int sample) {
    SourceSlot* slot = Resolve(source);
    if (slot == nullptr) {
        return;
    }
    const ClipSlot* clip = Resolve(slot->Clip);
    const int frames = clip != nullptr ? clip->Info.SampleCount : 0;
    // The last frame is the furthest position: in a clip of 1000 frames, 1000 becomes 999. The
    // inner max keeps the upper bound at 0 for a missing or empty clip, since std::clamp needs low
    // <= high.
    slot->Cursor = static_cast<double>(std::clamp(sample, 0, std::max(frames - 1, 0)));
    if (slot->Voice >= 0) {
        alSourcei(_voices[static_cast<std::size_t>(slot->Voice)].Source, AL_SAMPLE_OFFSET,
                  static_cast<ALint>(slot->Cursor));
    }
}

int AudioSystem::SamplePosition(SourceHandle source) const {
    const SourceSlot* slot = Resolve(source);
    if (slot == nullptr) {
        return 0;
    }
    // While a voice is held the device keeps the time and Update leaves the slot's cursor alone,
    // so the voice is asked. A stopped source reports the cursor, where its next Play starts.
    return static_cast<int>(slot->Voice >= 0 && slot->State != PlayState::Stopped ? VoiceCursor(*slot)
                                                                                  : slot->Cursor);
}

void AudioSystem::SetTime(SourceHandle source, float seconds) {
    const ClipInfo info = Info(Clip(source));
    // Without a clip the rate is 0 and the position stays unchanged. For a clip of 2 seconds at
    // 1000 Hz, 5 seconds is cut to 2, giving frame 2000, which SetSamplePosition lowers to 1999.
    if (info.SampleRate > 0) {
        const double frames =
            std::floor(static_cast<double>(ClampFinite(seconds, 0.0f, info.Length)) * info.SampleRate);
        SetSamplePosition(source, static_cast<int>(frames));
    }
}

float AudioSystem::Time(SourceHandle source) const {
    const ClipInfo info = Info(Clip(source));
    // A source without a clip has rate 0, and the test avoids dividing by it.
    return info.SampleRate > 0
               ? static_cast<float>(SamplePosition(source)) / static_cast<float>(info.SampleRate)
               : 0.0f;
}

void AudioSystem::Play(SourceHandle source) {
    SourceSlot* slot = Resolve(source);
    if (slot == nullptr || Resolve(slot->Clip) == nullptr) {
        return;
    }
    // A stopped source keeps its cursor instead, which is how SetTime before Play chooses the
    // starting point.
    if (slot->State != PlayState::Stopped) { // a restart begins at the clip's start
        ReleaseVoice(*slot, false);
        slot->Cursor = 0.0;
    }
    slot->State = PlayState::Playing;
    // Grows with each Play, so a source started later has the higher number. Resume doesn't renew
    // it.
    slot->PlayOrder = ++_playCounter;
    // The source may end up without a voice. It still counts as playing, and Update moves its
    // cursor until it ends or gets one.
    TryGiveVoice(*slot, true);
}

void AudioSystem::Pause(SourceHandle source) {
    SourceSlot* slot = Resolve(source);
    if (slot == nullptr || slot->State != PlayState::Playing) {
        return;
    }
    // Changed before the sync, which is given only the slot and has to find the new state there.
    // Update skips paused sources, so a cursor without a voice stands still too.
    slot->State = PlayState::Paused;
    SyncVoicePlayback(*slot);
}

void AudioSystem::Resume(SourceHandle source) {
    SourceSlot* slot = Resolve(source);
    if (slot == nullptr || slot->State != PlayState::Paused) {
        return;
    }
    slot->State = PlayState::Playing;
    // A voice still held just continues. A source without one tries for one again and goes on from
    // its cursor, not from the start.
    if (slot->Voice >= 0) {
        SyncVoicePlayback(*slot);
    } else {
        TryGiveVoice(*slot, true);
    }
}

void AudioSystem::Stop(SourceHandle source) {
    if (SourceSlot* slot = Resolve(source)) {
        // Unlike Pause, this gives the voice back and rewinds to the start.
        ResetSlot(*slot);
    }
}

bool AudioSystem::IsPlaying(SourceHandle source) const {
    return State(source) == PlayState::Playing;
}

PlayState AudioSystem::State(SourceHandle source) const {
    const SourceSlot* slot = Resolve(source);
    if (slot == nullptr) {
        return PlayState::Stopped;
    }
    if (slot->State == PlayState::Playing && slot->Voice >= 0) {
        // The voice may have reached the clip's end since the last Update.
        ALint state = AL_PLAYING;
        alGetSourcei(_voices[static_cast<std::size_t>(slot->Voice)].Source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) {
            // Only reported here, as the method is const; the next Update frees the voice and
            // resets the slot.
            return PlayState::Stopped;
        }
    }
    return slot->State;
}

bool AudioSystem::HasVoice(SourceHandle source) const {
    const SourceSlot* slot = Resolve(source);
    // Not the same as playing: a playing source can be without a voice, and a paused one can still
    // hold one.
    return slot != nullptr && slot->Voice >= 0;
}

} // namespace Engine::Audio
