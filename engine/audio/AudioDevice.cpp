#include "engine/audio/AudioDevice.h"

#include "engine/core/Log.h"

#include <string_view>

namespace Engine::Audio {
namespace {
// What OpenAL Soft names its null backend's device. It plays in wall-clock time and makes no
// sound, so we go silent instead and let game time drive the sources.
constexpr std::string_view NullOutputName = "No Output";
} // namespace

std::unique_ptr<AudioSystem::DeviceState> AudioSystem::DeviceState::Open() {
    auto state = std::make_unique<DeviceState>();
    state->Device = alcOpenDevice(nullptr);
    if (state->Device == nullptr) {
        Log::Warning("Audio: no audio device; the game runs silently");
        return nullptr;
    }
    // With a device, this query names the backend's device actually opened.
    const char* name = alcGetString(state->Device, ALC_ALL_DEVICES_SPECIFIER);
    state->Name = name != nullptr ? name : "";
    if (state->Name == NullOutputName) {
        Log::Info("Audio: null output; the game runs silently");
        return nullptr;
    }
    state->Context = alcCreateContext(state->Device, nullptr);
    if (state->Context == nullptr || alcMakeContextCurrent(state->Context) == ALC_FALSE) {
        Log::Warning("Audio: could not start output '{}'; the game runs silently", state->Name);
        return nullptr;
    }
    return state;
}

AudioSystem::DeviceState::~DeviceState() {
    if (Context != nullptr) {
        if (alcGetCurrentContext() == Context) {
            alcMakeContextCurrent(nullptr);
        }
        alcDestroyContext(Context);
    }
    if (Device != nullptr) {
        alcCloseDevice(Device);
    }
}

} // namespace Engine::Audio
