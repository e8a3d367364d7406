/*
 * Keeps a run's input events, each tagged with its frame number, and hands them back to the pump
 * frame by frame. Begin stores the starting conditions, SetSizes and Capture fill in the rest in
 * memory, and nothing reaches the recording file until Finish. On replay, Attach prepares the pump
 * once and Inject walks the list with a cursor that only moves forward. ReplayDataFolder puts the
 * recorded save file in a temporary folder that lives as long as its owner.
 */
#include "app/replay/RecordReplay.h"

#include "engine/core/Log.h"
#include "game/profile/PlayerProfile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <iterator>

namespace App {

using Engine::Platform::EventPump;
using Engine::Platform::InputRecording;

Engine::Result<InputRecorder> InputRecorder::Begin(std::string path, std::uint32_t seed, float frameDelta,
                                                   std::string scene, const std::string& saveFilePath) {
    InputRecorder recorder;
    recorder._path = std::move(path);
    InputRecording& r = recorder._recording;
    r.Seed = seed;
    r.FrameDelta = frameDelta;
    r.Scene = std::move(scene);
    std::error_code ec;
    if (std::filesystem::exists(saveFilePath, ec)) {
        std::ifstream in(saveFilePath, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        // A file that exists but couldn't be opened has failbit set without eofbit, and ends here
        // rather than being recorded as an empty save.
        if (!in.good() && !in.eof()) {
            return Engine::Result<InputRecorder>::Failure(
                fmt::format("the save file {} can't be read", saveFilePath));
        }
        if (bytes.size() > InputRecording::MaxSaveFile) {
            return Engine::Result<InputRecorder>::Failure(
                fmt::format("the save file {} is larger than a recording keeps", saveFilePath));
        }
        r.SaveFile = std::move(bytes);
    }
    r.Inputs.reserve(4096); // a few minutes of play before the first growth
    return Engine::Result<InputRecorder>::Success(std::move(recorder));
}

void InputRecorder::SetSizes(const EventPump& pump) {
    _recording.WindowSize = pump.WindowSize();
    _recording.DrawableSize = pump.DrawableSize();
}

void InputRecorder::Capture(long frame, const EventPump& pump) {
    for (const Engine::Platform::InputEvent& event : pump.InputEvents()) {
        _recording.Inputs.push_back({static_cast<std::uint32_t>(frame), event});
    }
}

Engine::Result<void> InputRecorder::Finish(long frames) {
    // When the window closes in frame 121, main passes 120, so entries tagged 121 are dropped
    // below.
    _recording.Frames = static_cast<std::uint32_t>(frames);
    // A frame the window closed in was never stepped: its input never reached a step.
    std::erase_if(_recording.Inputs,
                  [frames](const auto& in) { return static_cast<long>(in.Frame) > frames; });
    return Engine::Platform::SaveInputRecording(_path, _recording);
}

void InputReplayer::Attach(EventPump& pump, bool headless) const {
    pump.SetDeviceInput(false);
    // A headless pump has no window to take sizes from, so it gets the recorded ones; a real
    // window keeps its own size and a mismatch only warns.
    if (headless) {
        pump.SetSizes(_recording.WindowSize, _recording.DrawableSize);
    } else if (pump.DrawableSize() != _recording.DrawableSize) {
        Engine::Log::Warning(
            "replay: recorded on a screen of {}x{} pixels, replayed on {}x{}: it may go another way",
            _recording.DrawableSize.x, _recording.DrawableSize.y, pump.DrawableSize().x,
            pump.DrawableSize().y);
    }
}

void InputReplayer::Inject(long frame, EventPump& pump) {
    const auto& inputs = _recording.Inputs;
    // Relies on entries being in frame order, as Capture appends them. With entries at frames 3, 3
    // and 7, the call for frame 3 injects two and stops, and calls 4 to 6 do nothing.
    while (_next < inputs.size() && static_cast<long>(inputs[_next].Frame) <= frame) {
        pump.InjectInput(inputs[_next].Event);
        ++_next;
    }
}

Engine::Result<ReplayDataFolder> ReplayDataFolder::Create(const InputRecording& recording) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    std::string pattern = ((ec ? std::filesystem::path("/tmp") : base) / "soulhands-replay-XXXXXX").string();
    // mkdtemp replaces the X's in place, so from here on pattern holds the real folder's path.
    if (mkdtemp(pattern.data()) == nullptr) {
        return Engine::Result<ReplayDataFolder>::Failure(
            fmt::format("no data folder for the replay: {}", std::strerror(errno)));
    }
    // Taking ownership before the save file is written means that a failure below removes the
    // folder on return.
    ReplayDataFolder folder(pattern);
    if (recording.SaveFile) {
        const std::filesystem::path dir =
            std::filesystem::path(pattern) / std::string(Profile::PlayerProfile::DirName);
        std::filesystem::create_directories(dir, ec);
        std::ofstream out(dir / std::string(Profile::PlayerProfile::FileName),
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(recording.SaveFile->data()),
                  static_cast<std::streamsize>(recording.SaveFile->size()));
        if (ec || !out) {
            return Engine::Result<ReplayDataFolder>::Failure(
                fmt::format("the save file can't be put in the replay's data folder {}", pattern));
        }
    }
    return Engine::Result<ReplayDataFolder>::Success(std::move(folder));
}

ReplayDataFolder::~ReplayDataFolder() {
    // A moved-from folder has an empty path and must delete nothing, since the object it moved
    // into now owns the directory.
    if (!_path.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
}

} // namespace App
