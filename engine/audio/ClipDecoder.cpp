/*
 * Decodes a whole sound file held in memory into 16-bit interleaved samples. DecodeClipFile reads
 * the file and hands its bytes to DecodeClip, which picks the WAV or Ogg path from the leading
 * four bytes. Both paths accept one or two channels and keep the file's own sample rate.
 * Library-owned buffers are copied into the result and freed before returning, on the failure
 * paths too.
 */
#include "engine/audio/ClipDecoder.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace Engine::Audio {
namespace {

enum class FileKind { Wav, Ogg, Unknown };

FileKind SniffKind(std::string_view bytes) {
    if (bytes.starts_with("RIFF")) {
        return FileKind::Wav;
    }
    if (bytes.starts_with("OggS")) {
        return FileKind::Ogg;
    }
    return FileKind::Unknown;
}

Result<DecodedClip> Fail(const std::string& path, const std::string& why) {
    return Result<DecodedClip>::Failure("'" + path + "': " + why);
}

Result<DecodedClip> DecodeWav(const std::string& path, std::string_view file) {
    SDL_AudioSpec wav{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    SDL_RWops* in = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    // The 1 has SDL close the stream itself, on failure as well, so it needs no cleanup here.
    if (SDL_LoadWAV_RW(in, 1, &wav, &data, &length) == nullptr) {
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
    // SDL converts in place, so the buffer must hold the data at its largest. 1000 bytes of 8-bit
    // samples need 2000 once they are 16-bit, hence len_mult.
    std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(work.data(), data, length);
    SDL_FreeWAV(data);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (built > 0 && SDL_ConvertAudio(&cvt) != 0) {
        return Fail(path, std::string("WAV conversion failed (") + SDL_GetError() + ")");
    }
    // A built value of 0 means the data is already in the target format; no conversion ran, so
    // len_cvt holds no result and the original length counts.
    const std::size_t converted = built > 0 ? static_cast<std::size_t>(cvt.len_cvt) : length;

    DecodedClip clip;
    clip.Channels = wav.channels;
    clip.SampleRate = wav.freq;
    const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(wav.channels);
    // Dividing first drops a trailing partial frame: 4098 stereo bytes at 4 per frame give 1024
    // frames, so 2048 samples.
    clip.Samples.resize(converted / frameBytes * static_cast<std::size_t>(wav.channels));
    std::memcpy(clip.Samples.data(), work.data(), clip.Samples.size() * sizeof(std::int16_t));
    return Result<DecodedClip>::Success(std::move(clip));
}

Result<DecodedClip> DecodeOgg(const std::string& path, std::string_view bytes) {
    int channels = 0;
    int rate = 0;
    short* output = nullptr;
    const int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &channels, &rate, &output);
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
    // The decoder counts samples per channel, so the total is frames times channels.
    clip.Samples.assign(output, output + static_cast<std::ptrdiff_t>(frames) * channels);
    // stb_vorbis allocates the output with malloc and leaves freeing it to the caller.
    std::free(output);
    return Result<DecodedClip>::Success(std::move(clip));
}

} // namespace

Result<DecodedClip> DecodeClipFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Fail(path, "file not found or not readable");
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return DecodeClip(path, bytes.str());
}

Result<DecodedClip> DecodeClip(const std::string& name, std::string_view bytes) {
    // Starts as the failure for unrecognised data, which is also what empty input gets.
    Result<DecodedClip> clip = Fail(name, "neither a WAV nor an Ogg Vorbis file");
    switch (SniffKind(bytes)) {
    case FileKind::Wav:
        clip = DecodeWav(name, bytes);
        break;
    case FileKind::Ogg:
        clip = DecodeOgg(name, bytes);
        break;
    case FileKind::Unknown:
        return clip;
    }
    if (clip && clip.Value().SampleRate <= 0) {
        return Fail(name, "invalid sample rate");
    }
    return clip;
}

} // namespace Engine::Audio
