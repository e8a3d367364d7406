#pragma once
// SDL rumble behind Haptics: the first game controller that can rumble, else the first haptic
// device. Without either, Haptics stays the counting no-op.
namespace Engine::Platform::Rumble {

// Opens a device and hands it to Haptics. Returns true when one was found.
bool Start();
// Closes it and takes it back from Haptics.
void Stop();
bool HasDevice();

} // namespace Engine::Platform::Rumble
