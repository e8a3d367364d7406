#pragma once
// Reads a sound file into 16-bit interleaved PCM: WAV through SDL_LoadWAV, Ogg Vorbis through
// stb_vorbis. The format is told by the file's first bytes, not by its name.
#include "engine/core/Result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Audio {

struct DecodedClip {
    std::vector<std::int16_t> Samples; // interleaved frames
    int Channels = 0;
    int SampleRate = 0;

    int FrameCount() const { return Channels > 0 ? static_cast<int>(Samples.size()) / Channels : 0; }
};

// A failure names the file.
Result<DecodedClip> DecodeClipFile(const std::string& path);
// The same from a file's bytes already read; a failure names `name`.
Result<DecodedClip> DecodeClip(const std::string& name, std::string_view bytes);

} // namespace Engine::Audio
