#include "engine/audio/Listener.h"

#include <algorithm>

namespace Engine::Audio::Listener {
namespace {
float g_volume = 1.0f;
}

void SetMasterVolume(float volume) { g_volume = std::clamp(volume, 0.0f, 1.0f); }
float MasterVolume() { return g_volume; }

} // namespace Engine::Audio::Listener
