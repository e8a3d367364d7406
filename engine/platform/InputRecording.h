#pragma once
// A recorded run: the input that reached the game frame by frame, with what the run started from
// (seed, frame delta, screen sizes, scene, the save file), so a replay repeats it exactly.
//
// File layout, little-endian, version 1:
//   magic "SHREC\r\n\x1a" (8 bytes: line-ending and text-mode mangling show), u16 version, u16 flags
//   (0), u32 seed, f32 frame delta, u32 frames, u16 window width, height (points), u16 drawable
//   width, height (pixels), u16 scene name length + bytes, u8 has save file, u32 save file length
//   + bytes, u32 event count, events of 16 bytes (u32 frame, u8 kind, i8 pointer, u16 0, f32 x,
//   f32 y), then the CRC-32 of everything before it.
#include "engine/core/Result.h"
#include "engine/platform/InputEvent.h"
#include "engine/platform/Pointer.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine::Platform {

struct RecordedInput {
    std::uint32_t Frame = 0; // the run's frame it reached the game in, from 1
    InputEvent Event;
    friend bool operator==(const RecordedInput&, const RecordedInput&) = default;
};

struct InputRecording {
    static constexpr std::uint16_t Version = 1;
    static constexpr std::size_t MaxSceneName = 255;
    static constexpr std::size_t MaxSaveFile = 1u << 20;
    static constexpr std::size_t MaxFileBytes = 256u << 20;

    std::uint32_t Seed = 0;
    float FrameDelta = 1.0f / 60.0f;
    std::uint32_t Frames = 0; // how many frames the recorded run lasted
    glm::ivec2 WindowSize{540, 960};
    glm::ivec2 DrawableSize{540, 960};
    std::string Scene;
    std::optional<std::vector<std::uint8_t>> SaveFile; // what the run started from; none: a new profile
    std::vector<RecordedInput> Inputs;                 // by frame, in the order handled

    friend bool operator==(const InputRecording&, const InputRecording&) = default;
};

// Refuses, with the reason, a recording its reader would refuse (no scene, a size or delta the file
// can't hold, events out of order or off the screen...), so every file written reads back.
Result<std::vector<std::uint8_t>> WriteInputRecording(const InputRecording& recording);
// Checks everything: the magic, the version, the sizes against the file's length, the checksum,
// then every field. The error says in plain words what is wrong, without the file's name.
Result<InputRecording> ReadInputRecording(std::span<const std::uint8_t> bytes);

// The same through a file; the error still leaves the file's name to the caller. A recording the
// writer refuses leaves no file behind.
Result<void> SaveInputRecording(const std::string& path, const InputRecording& recording);
Result<InputRecording> LoadInputRecording(const std::string& path);

} // namespace Engine::Platform
