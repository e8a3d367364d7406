#pragma once
// The audio layer on OpenAL Soft: clips, mixer groups, the listener pose and a fixed pool of
// sources handed out as value handles.
//
// Sources and voices: a source is the logical player (what a component holds); a voice is one of
// the device's OpenAL sources. Sources outnumber voices. When every voice is busy, the least
// important voice (highest priority number, 0 = most important, 256 = least) gives way to a
// source of equal or higher importance; a source without a voice keeps playing on a virtual clock,
// silently, and takes a voice back when one frees up. Nothing fails for lack of voices.
//
// No device (none found, or OpenAL's null output): every call still works; all sources run on the
// virtual clock that Update advances, so a source reports playing for its clip's length in the time
// Update is given.
//
// Only one system should hold a device at a time: OpenAL's current context is process-wide.
// Main thread only. Nothing here allocates after construction except loading clips.
#include "engine/audio/Handles.h"
#include "engine/audio/ListenerSpace.h"
#include "engine/core/Result.h"
#include "engine/core/SlotPool.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Audio {

struct AudioSystemDef {
    int MaxSources = 256;   // logical sources that can exist at once
    int MaxVoices = 32;     // device voices wanted; fewer if the device offers fewer
    bool OpenDevice = true; // false: silent from the start (headless runs)
    std::vector<std::string> MixerGroups = {"Music", "Effects"};
    // Distance attenuation of 3D sources: full volume within ReferenceDistance, then 1/d falloff
    // that stops at MaxDistance.
    float ReferenceDistance = 1.0f;
    float MaxDistance = 500.0f;
};

class AudioSystem {
public:
    static constexpr int DefaultPriority = 128;
    static constexpr int LowestPriority = 256;
    static constexpr float MaxPitch = 16.0f;

    explicit AudioSystem(const AudioSystemDef& def = {});
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // False when running silently (no device, or the null output).
    bool HasDevice() const;
    // The output's name as OpenAL reports it ("Wave File Writer", ...); empty without a device.
    std::string_view DeviceName() const;
    int VoiceCount() const { return static_cast<int>(_voices.size()); }
    int VoicesInUse() const;

    // Per frame: advances the virtual clock by deltaTime (seconds, the frame's delta; pitch carries
    // any slow motion), reclaims the voices of finished sources, hands free voices to the most
    // important voiceless sources and keeps 3D sources placed around the listener.
    void Update(float deltaTime);

    // --- Clips: loaded once, kept until unloaded. Loading allocates; playing never does.
    // A name that is already loaded returns the loaded clip.
    // A failure names the file.
    Result<ClipHandle> LoadClip(const std::string& name, const std::string& path);
    // From 16-bit interleaved PCM (mono or stereo), e.g. decoded or synthesised elsewhere.
    Result<ClipHandle> CreateClip(const std::string& name, std::span<const std::int16_t> samples,
                                  int channels, int sampleRate);
    // Stops every source that plays it and clears it from them.
    void UnloadClip(ClipHandle clip);
    bool IsValid(ClipHandle clip) const;
    ClipHandle FindClip(std::string_view name) const;
    // Zeroed for an invalid handle.
    ClipInfo Info(ClipHandle clip) const;
    // Valid until the clip is unloaded.
    std::string_view Name(ClipHandle clip) const;

    // --- Mixer groups, made from the definition's names. Volume is linear, clamped to [0, 1].
    MixerGroup FindMixerGroup(std::string_view name) const;
    int MixerGroupCount() const { return static_cast<int>(_groups.size()); }
    std::string_view Name(MixerGroup group) const;
    void SetGroupVolume(MixerGroup group, float volume);
    float GroupVolume(MixerGroup group) const; // 1 for "no group"

    // --- Listener (the main camera's pose, set from outside). Master volume: Listener.h.
    void SetListenerPose(glm::vec3 position, glm::vec3 forward, glm::vec3 up);
    const ListenerSpace& Listener() const { return _listener; }

    // --- Sources. CreateSource returns a null handle when all MaxSources are in use (logged).
    // Every call below ignores an invalid handle; getters then return the defaults.
    SourceHandle CreateSource();
    void ReleaseSource(SourceHandle source);
    bool IsValid(SourceHandle source) const;
    int SourcesInUse() const { return _sources.Count(); }

    // Changing the clip stops the source.
    void SetClip(SourceHandle source, ClipHandle clip);
    ClipHandle Clip(SourceHandle source) const;
    void SetVolume(SourceHandle source, float volume); // [0, 1]; cheap enough to call every frame for fades
    float Volume(SourceHandle source) const;
    // [0, MaxPitch]. Pitch 0 is allowed: the source stays playing but makes no progress.
    void SetPitch(SourceHandle source, float pitch);
    float Pitch(SourceHandle source) const;
    void SetLoop(SourceHandle source, bool loop);
    bool Loop(SourceHandle source) const;
    void SetPriority(SourceHandle source, int priority); // [0, 256], 0 most important
    int Priority(SourceHandle source) const;
    void SetSpatialBlend(SourceHandle source, float blend); // 0 = 2D, 1 = 3D
    float SpatialBlend(SourceHandle source) const;
    void SetMixerGroup(SourceHandle source, MixerGroup group);
    MixerGroup Group(SourceHandle source) const;
    void SetPosition(SourceHandle source, glm::vec3 world);
    glm::vec3 Position(SourceHandle source) const;

    // Playback position in sample frames (and in seconds). While stopped it is where the next Play
    // starts (the start sample); Play consumes it, Stop and the clip's end reset it to 0.
    void SetSamplePosition(SourceHandle source, int sample);
    int SamplePosition(SourceHandle source) const;
    void SetTime(SourceHandle source, float seconds);
    float Time(SourceHandle source) const;

    // Play (re)starts from the start sample; without a clip it does nothing. Pause keeps the
    // position, Resume continues a paused source (and does nothing otherwise), Stop rewinds.
    void Play(SourceHandle source);
    void Pause(SourceHandle source);
    void Resume(SourceHandle source);
    void Stop(SourceHandle source);
    bool IsPlaying(SourceHandle source) const; // playing, including at pitch 0; not paused
    PlayState State(SourceHandle source) const;
    // Whether the source is audible on a device voice right now (false when virtual or silent).
    bool HasVoice(SourceHandle source) const;

private:
    struct ClipSlot {
        std::string Name;
        ClipInfo Info;
        std::uint32_t Buffer = 0; // OpenAL buffer; 0 without a device
    };
    struct SourceSlot {
        std::uint32_t Index = 0; // its own slot, which the voice it holds names
        ClipHandle Clip;
        float Volume = 1.0f;
        float Pitch = 1.0f;
        bool Loop = false;
        int Priority = DefaultPriority;
        float SpatialBlend = 0.0f;
        MixerGroup Group;
        glm::vec3 Position{0.0f};
        PlayState State = PlayState::Stopped;
        int Voice = -1;      // index into _voices, -1 when virtual
        double Cursor = 0.0; // frames: the virtual clock, the resume point, or the start sample
        std::uint64_t PlayOrder = 0;
    };
    struct Voice {
        std::uint32_t Source = 0; // OpenAL source name
        int Owner = -1;           // slot index of the source holding it, -1 when free
    };
    struct GroupSlot {
        std::string Name;
        float Volume = 1.0f;
    };

    SourceSlot* Resolve(SourceHandle source);
    const SourceSlot* Resolve(SourceHandle source) const;
    const ClipSlot* Resolve(ClipHandle clip) const;
    ClipHandle AddClip(const std::string& name, const ClipInfo& info, std::uint32_t buffer);
    void ResetSlot(SourceSlot& slot);
    SourceSlot& OwnerOf(const Voice& voice) { return _sources.At(static_cast<std::uint32_t>(voice.Owner)); }
    const SourceSlot& OwnerOf(const Voice& voice) const {
        return _sources.At(static_cast<std::uint32_t>(voice.Owner));
    }

    // Voice handling (AudioVoices.cpp).
    void OpenDevice(const AudioSystemDef& def);
    void CloseDevice();
    bool TryGiveVoice(SourceSlot& slot, bool mayStealEqual);
    int FindFreeVoice() const;
    int FindVictim(int priority, bool mayStealEqual) const;
    void BindVoice(SourceSlot& slot, int voice);
    void ReleaseVoice(SourceSlot& slot, bool keepCursor);
    void SyncVoicePlayback(const SourceSlot& slot);
    void ApplyGain(const SourceSlot& slot);
    void ApplyPitch(const SourceSlot& slot);
    void ApplyPlacement(const SourceSlot& slot);
    double VoiceCursor(const SourceSlot& slot) const;
    void ReassignFreeVoices();

    struct DeviceState;
    std::unique_ptr<DeviceState> _device; // null when silent

    SlotPool<ClipSlot, ClipHandle> _clips;
    SlotPool<SourceSlot, SourceHandle> _sources; // reserved for MaxSources up front
    int _maxSources = 0;
    std::vector<Voice> _voices;
    std::vector<GroupSlot> _groups;
    ListenerSpace _listener;
    float _appliedMasterVolume = -1.0f;
    std::uint64_t _playCounter = 0;
    bool _warnedSourcesFull = false;
    float _referenceDistance = 1.0f;
    float _maxDistance = 500.0f;
};

} // namespace Engine::Audio
