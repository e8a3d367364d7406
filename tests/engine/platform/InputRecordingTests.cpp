#include "engine/platform/InputRecording.h"
#include "tests/support/TempPath.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace Engine::Platform;

namespace {

InputRecording Sample() {
    InputRecording r;
    r.Seed = 77;
    r.FrameDelta = 0.02f;
    r.Frames = 40;
    r.WindowSize = {270, 480};
    r.DrawableSize = {540, 960};
    r.Scene = "main";
    r.SaveFile.emplace();
    for (int i = 0; i < 256; ++i) {
        r.SaveFile->push_back(static_cast<std::uint8_t>(i));
    }
    r.Inputs = {
        {1, {InputKind::PointerDown, -1, {0.25f, 0.75f}}},
        {1, {InputKind::PointerDown, 0, {0.5f, 0.0f}}},
        {2, {InputKind::PointerMove, 0, {1.0f, 0.125f}}},
        {2, {InputKind::PointerUp, -1, {0.3f, 0.7f}}},
        {3, {InputKind::PauseKey, 0, {}}},
        {3, {InputKind::DebugKey, 0, {}}},
        {9, {InputKind::FocusLost, 0, {}}},
        {10, {InputKind::FocusGained, 0, {}}},
        {12, {InputKind::Paused, 0, {}}},
        {13, {InputKind::Resumed, 0, {}}},
        {40, {InputKind::PointerUp, 9, {0.0f, 1.0f}}},
    };
    return r;
}

} // namespace

TEST(InputRecording, EverythingComesBackAsWritten) {
    const InputRecording sample = Sample();
    const Engine::Result<InputRecording> read = ReadInputRecording(WriteInputRecording(sample));
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read.Value(), sample);

    // No save file (a new profile) and an empty one are different starts.
    for (const bool empty : {false, true}) {
        InputRecording r = Sample();
        r.SaveFile = empty ? std::optional<std::vector<std::uint8_t>>(std::in_place) : std::nullopt;
        r.Inputs.clear();
        const Engine::Result<InputRecording> back = ReadInputRecording(WriteInputRecording(r));
        ASSERT_TRUE(back) << back.Error();
        EXPECT_EQ(back.Value().SaveFile.has_value(), empty);
    }

    const std::filesystem::path path = Testing::ProcessTempPath("input_recording.shrec");
    ASSERT_TRUE(SaveInputRecording(path.string(), sample));
    const Engine::Result<InputRecording> loaded = LoadInputRecording(path.string());
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded) << loaded.Error();
    EXPECT_EQ(loaded.Value(), sample);
    const Engine::Result<InputRecording> missing = LoadInputRecording(path.string());
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.Error().find("can't be opened"), std::string::npos) << missing.Error();
}

TEST(InputRecording, DamagedTruncatedAndForeignFilesAreRefusedSayingWhatIsWrong) {
    const std::vector<std::uint8_t> good = WriteInputRecording(Sample());
    const std::size_t events = good.size() - 4 - Sample().Inputs.size() * 16;
    using Bytes = std::vector<std::uint8_t>;
    const auto rewritten = [](const std::function<void(InputRecording&)>& change) {
        InputRecording r = Sample();
        change(r);
        return WriteInputRecording(r); // checksum and sizes right: only the contents are wrong
    };
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* Name;
        Bytes File;
        const char* Says;
    };
    const std::vector<Case> cases = {
        {"empty", {}, "not a recording"},
        {"a PNG", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13}, "not a recording"},
        {"line endings turned to \\n",
         [&] {
             Bytes b = good;
             b.erase(b.begin() + 5);
             return b;
         }(),
         "not a recording"},
        {"a later version",
         [&] {
             Bytes b = good;
             b[8] = 2;
             return b;
         }(),
         "version 2; this game reads version 1"},
        {"cut inside the header", Bytes(good.begin(), good.begin() + 10), "truncated"},
        {"cut inside the save file", Bytes(good.begin(), good.begin() + 100), "truncated"},
        {"cut inside the events", Bytes(good.begin(), good.end() - 20), "truncated"},
        {"cut inside the checksum", Bytes(good.begin(), good.end() - 1), "truncated"},
        {"a byte flipped in an event",
         [&] {
             Bytes b = good;
             b[events + 20] ^= 0x10;
             return b;
         }(),
         "checksum doesn't match"},
        {"a byte flipped in the checksum",
         [&] {
             Bytes b = good;
             b.back() ^= 0x01;
             return b;
         }(),
         "checksum doesn't match"},
        {"more after the end",
         [&] {
             Bytes b = good;
             b.insert(b.end(), {1, 2, 3});
             return b;
         }(),
         "3 bytes after the recording's end"},
        {"an unknown event kind",
         rewritten([](InputRecording& r) { r.Inputs[2].Event.Kind = InputKind{12}; }),
         "event 3 is of unknown kind 12"},
        {"an event after the run's end", rewritten([](InputRecording& r) { r.Inputs.back().Frame = 41; }),
         "event 11 is in frame 41, outside the run's 40 frames"},
        {"an event in frame 0", rewritten([](InputRecording& r) { r.Inputs[0].Frame = 0; }), "frame 0"},
        {"events out of order", rewritten([](InputRecording& r) { r.Inputs[5].Frame = 1; }),
         "event 6 is in frame 1, after one in frame 3"},
        {"an eleventh finger", rewritten([](InputRecording& r) { r.Inputs[1].Event.Pointer = 10; }),
         "names pointer 10"},
        {"a position off the screen",
         rewritten([](InputRecording& r) { r.Inputs[2].Event.Position.x = 1.5f; }), "off the screen"},
        {"a position that is no number",
         rewritten([](InputRecording& r) { r.Inputs[2].Event.Position.y = nan; }), "off the screen"},
        {"a key with a position", rewritten([](InputRecording& r) { r.Inputs[4].Event.Position.x = 0.5f; }),
         "which its kind doesn't take"},
        {"no frame delta", rewritten([](InputRecording& r) { r.FrameDelta = 0.0f; }), "frame delta"},
        {"a frame delta that is no number", rewritten([](InputRecording& r) { r.FrameDelta = nan; }),
         "frame delta"},
        {"no screen", rewritten([](InputRecording& r) {
             r.DrawableSize = {0, 960};
         }),
         "a screen of"},
        {"no scene", rewritten([](InputRecording& r) { r.Scene.clear(); }), "scene name of 0 bytes"},
        {"a control character in the scene", rewritten([](InputRecording& r) { r.Scene = "ma\nin"; }),
         "control character"},
    };
    for (const Case& c : cases) {
        const Engine::Result<InputRecording> read = ReadInputRecording(c.File);
        ASSERT_FALSE(read) << c.Name;
        EXPECT_NE(read.Error().find(c.Says), std::string::npos) << c.Name << ": " << read.Error();
        EXPECT_EQ(read.Error().find('\n'), std::string::npos) << c.Name << ": one line";
    }
}

namespace {

// The recording fuzzer's seeds and every file fuzzing once broke the reader with: each is read and
// comes back the same through a write, or is refused with a message.
TEST(InputRecording, FuzzSeedsAndRegressionsAreReadOrRefused) {
    int files = 0;
    for (const char* folder : {SH_RECORDING_CORPUS, SH_RECORDING_REGRESSIONS}) {
        if (!std::filesystem::is_directory(folder)) {
            continue;
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            SCOPED_TRACE(entry.path().string());
            const auto read = LoadInputRecording(entry.path().string());
            if (read) {
                const auto again = ReadInputRecording(WriteInputRecording(read.Value()));
                ASSERT_TRUE(again.Ok()) << again.Error();
                EXPECT_EQ(again.Value(), read.Value());
            } else {
                EXPECT_FALSE(read.Error().empty());
            }
            ++files;
        }
    }
    EXPECT_GE(files, 3);
}

} // namespace
