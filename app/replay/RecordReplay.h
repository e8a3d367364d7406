#pragma once
// --record and --replay: the frame loop hands each frame's input to the recorder after the pump
// has handled it, and lets the replayer inject the recorded input before the pump's frame begins,
// so a replayed frame sees its input exactly where the recorded one did.
#include "engine/core/Result.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/InputRecording.h"

#include <cstdint>
#include <string>

namespace App {

class InputRecorder {
public:
    // Call once the data path is set and before the profile loads: it keeps the save file the
    // run starts from (none when there is none yet). Fails when that file can't be read.
    static Engine::Result<InputRecorder> Begin(std::string path, std::uint32_t seed, float frameDelta,
                                               std::string scene, const std::string& saveFilePath);
    void SetSizes(const Engine::Platform::EventPump& pump);
    // What reached the game in `frame` (call right after the pump's Poll or BeginFrame).
    void Capture(long frame, const Engine::Platform::EventPump& pump);
    // Writes the file; `frames` is how many the run lasted.
    Engine::Result<void> Finish(long frames);
    const std::string& Path() const { return _path; }
    const Engine::Platform::InputRecording& Recording() const { return _recording; }

private:
    std::string _path;
    Engine::Platform::InputRecording _recording;
};

class InputReplayer {
public:
    explicit InputReplayer(Engine::Platform::InputRecording recording) : _recording(std::move(recording)) {}
    const Engine::Platform::InputRecording& Recording() const { return _recording; }
    // Turns the player's own input off and, headless, takes the recorded screen sizes.
    void Attach(Engine::Platform::EventPump& pump, bool headless) const;
    // Queues `frame`'s recorded input (call before the pump's Poll or BeginFrame).
    void Inject(long frame, Engine::Platform::EventPump& pump);

private:
    Engine::Platform::InputRecording _recording;
    std::size_t _next = 0;
};

// A data folder of the replay's own, holding the save file the recording started from, so a
// replay neither reads nor overwrites the player's profile. Removed when this ends.
class ReplayDataFolder {
public:
    static Engine::Result<ReplayDataFolder> Create(const Engine::Platform::InputRecording& recording);
    ReplayDataFolder(ReplayDataFolder&& other) noexcept : _path(std::move(other._path)) {
        other._path.clear();
    }
    ReplayDataFolder& operator=(ReplayDataFolder&&) = delete;
    ReplayDataFolder(const ReplayDataFolder&) = delete;
    ~ReplayDataFolder();
    const std::string& Path() const { return _path; }

private:
    explicit ReplayDataFolder(std::string path) : _path(std::move(path)) {}
    std::string _path;
};

} // namespace App
