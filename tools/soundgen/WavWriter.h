#pragma once
// Writes 16-bit PCM WAV files.
#include "tools/soundgen/Mixer.h"

#include <string>

namespace SoundGen {

// Mono when `right` is null. Samples outside [-1, 1] are clamped. Returns false when the file can't
// be written.
bool WriteWav(const std::string& path, const Buffer& left, const Buffer* right = nullptr);

} // namespace SoundGen
