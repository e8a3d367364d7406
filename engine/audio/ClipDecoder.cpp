#include "engine/audio/ClipDecoder.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace Engine::Audio {
namespace {

enum class FileKind { Missing, Wav, Ogg, Unknown };

FileKind SniffKind(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return FileKind::Missing;
    }
    char magic[4] = {};
    const std::size_t read = std::fread(magic, 1, sizeof magic, file);
    std::fclose(file);
    if (read == sizeof magic && std::memcmp(magic, "RIFF", 4) == 0) {
        return FileKind::Wav;
    }
    if (read == sizeof magic && std::memcmp(magic, "OggS", 4) == 0) {
        return FileKind::Ogg;
    }
    return FileKind::Unknown;
}

Result<DecodedClip> Fail(const std::string& path, const std::string& why) {
    return Result<DecodedClip>::Failure("'" + path + "': " + why);
}

Result<DecodedClip> DecodeWav(const std::string& path) {
    SDL_AudioSpec wav{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.c_str(), &wav, &data, &length) == nullptr) {
        return Fail(path, std::string("not a readable WAV file (") + SDL_GetError() + ")");
    }
    if (wav.channels < 1 || wav.channels > 2) {
        SDL_FreeWAV(data);
        return Fail(path, "only mono and stereo WAV files are supported, this one has " +
                              std::to_string(wav.channels) + " channels");
    }
    // Bring any sample format to signed 16-bit at the file's own rate and channel count.
    SDL_AudioCVT cvt{};
    const int built =
        SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, wav.channels, wav.freq);
    if (built < 0) {
        SDL_FreeWAV(data);
        return Fail(path, std::string("unsupported WAV sample format (") + SDL_GetError() + ")");
    }
    std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(work.data(), data, length);
    SDL_FreeWAV(data);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (built > 0 && SDL_ConvertAudio(&cvt) != 0) {
        return Fail(path, std::string("WAV conversion failed (") + SDL_GetError() + ")");
    }
    const std::size_t bytes = built > 0 ? static_cast<std::size_t>(cvt.len_cvt) : length;

    DecodedClip clip;
    clip.Channels = wav.channels;
    clip.SampleRate = wav.freq;
    const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(wav.channels);
    clip.Samples.resize(bytes / frameBytes * static_cast<std::size_t>(wav.channels));
    std::memcpy(clip.Samples.data(), work.data(), clip.Samples.size() * sizeof(std::int16_t));
    return Result<DecodedClip>::Success(std::move(clip));
}

Result<DecodedClip> DecodeOgg(const std::string& path) {
    int channels = 0;
    int rate = 0;
    short* output = nullptr;
    const int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &output);
    if (frames < 0 || output == nullptr) {
        return Fail(path, "not a readable Ogg Vorbis file");
    }
    if (channels < 1 || channels > 2) {
        std::free(output);
        return Fail(path, "only mono and stereo Ogg files are supported, this one has " +
                              std::to_string(channels) + " channels");
    }
    DecodedClip clip;
    clip.Channels = channels;
    clip.SampleRate = rate;
    clip.Samples.assign(output, output + static_cast<std::ptrdiff_t>(frames) * channels);
    std::free(output);
    return Result<DecodedClip>::Success(std::move(clip));
}

} // namespace

Result<DecodedClip> DecodeClipFile(const std::string& path) {
    Result<DecodedClip> clip = Fail(path, "neither a WAV nor an Ogg Vorbis file");
    switch (SniffKind(path)) {
    case FileKind::Missing:
        return Fail(path, "file not found or not readable");
    case FileKind::Wav:
        clip = DecodeWav(path);
        break;
    case FileKind::Ogg:
        clip = DecodeOgg(path);
        break;
    case FileKind::Unknown:
        return Fail(path, "neither a WAV nor an Ogg Vorbis file");
    }
    if (clip && clip.Value().SampleRate <= 0) {
        return Fail(path, "invalid sample rate");
    }
    return clip;
}

} // namespace Engine::Audio
