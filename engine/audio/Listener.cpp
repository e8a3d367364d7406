/*
 * Keeps the master volume in one process-wide value that outlasts any device, and copies it to
 * OpenAL's listener gain whenever a context is current.
 */
#include "engine/audio/Listener.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <algorithm>

namespace Engine::Audio::Listener {
namespace {
float g_volume = 1.0f;
}

void SetMasterVolume(float volume) {
    g_volume = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f; // NaN reads as 0
    ApplyToDevice();
}

float MasterVolume() {
    return g_volume;
}

void ApplyToDevice() {
    if (alcGetCurrentContext() != nullptr) {
        alListenerf(AL_GAIN, g_volume);
    }
}

} // namespace Engine::Audio::Listener
