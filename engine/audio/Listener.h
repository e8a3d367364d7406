#pragma once
// The audio listener's master volume: what the sound setting switches. Kept even without an
// audio device, so the setting reads back the same either way; with a device it is the OpenAL
// listener's gain, applied at once.
namespace Engine::Audio::Listener {

void SetMasterVolume(float volume); // clamped to [0, 1]
float MasterVolume();

// Pushes the stored volume to the current OpenAL context, if any. The audio system calls it when
// it opens a device, so a volume set before that still holds.
void ApplyToDevice();

} // namespace Engine::Audio::Listener
