#pragma once
// Haptic pulses. With a rumble device (SDL) a pulse vibrates it; without one the pulse is only
// counted, which tests read. While disabled, every pulse is silent and not counted.
namespace Engine::Haptics {

void SetDisabled(bool disabled);
bool IsDisabled();

// A medium-strength pulse, the only kind the game uses.
void MediumPulse();

// Pulses delivered (not silenced) since start or the last ResetCount.
int PulseCount();
void ResetCount();

// Hands a rumble callback to the platform layer once it has a device; null removes it.
using RumbleFn = void (*)(float strength, int milliseconds);
void SetRumble(RumbleFn rumble);

} // namespace Engine::Haptics
