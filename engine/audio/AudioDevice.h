#pragma once
// Internal to the audio module: the OpenAL device and context of an AudioSystem.
#include "engine/audio/AudioSystem.h"

#include <AL/alc.h>
#include <memory>
#include <string>

namespace Engine::Audio {

struct AudioSystem::DeviceState {
    ALCdevice* Device = nullptr;
    ALCcontext* Context = nullptr;
    std::string Name;

    // Null when there is no usable output: no device, OpenAL's null output, or a context that
    // can't be made. Each case is logged; none is an error for the game.
    static std::unique_ptr<DeviceState> Open();
    ~DeviceState();
};

} // namespace Engine::Audio
