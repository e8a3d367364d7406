#pragma once
// The audio listener's master volume: what the sound setting switches. Kept even without an
// audio device, so the setting reads back the same either way.
namespace Engine::Audio::Listener {

void SetMasterVolume(float volume); // clamped to [0, 1]
float MasterVolume();

} // namespace Engine::Audio::Listener
