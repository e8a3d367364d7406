/*
 * Checks that an input recording survives the trip to bytes or a file and back, and that bad ones
 * are refused with a one-line reason. Sample makes a valid recording, which each test changes in
 * one respect, and Written turns it into bytes. To reach the reader's checks on contents, the
 * damage tests edit those bytes and seal them again with a matching checksum. The numbers in
 * Sample are tied to the expected messages and offsets, so changing its events, scene or frame
 * count means changing those too.
 */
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
    // The last event is in frame 40, so the run ends on it: cutting Frames to 39 or moving that
    // event to 41 is enough to put it outside.
    r.Frames = 40;
    r.WindowSize = {270, 480};
    r.DrawableSize = {540, 960};
    r.Scene = "main";
    r.SaveFile.emplace();
    // Holds each byte value once, zero and both line-ending characters included, so a reader or
    // writer that treated the save as text would be caught.
    for (int i = 0; i < 256; ++i) {
        r.SaveFile->push_back(static_cast<std::uint8_t>(i));
    }
    // Pointer -1 is the mouse and 0 to 9 are fingers. Positions run from 0 to 1 with both ends
    // allowed, keys and state changes carry pointer 0 and position zero, and frames never go
    // backwards. The last event lifts a finger that was never pressed, which the format accepts.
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

using Bytes = std::vector<std::uint8_t>;

Bytes Written(const InputRecording& r) {
    Engine::Result<Bytes> written = WriteInputRecording(r);
    if (!written) {
        // ADD_FAILURE marks the test as failed without leaving the function. The ASSERT macros
        // can't be used here, since they need a void return type. The empty bytes returned then
        // make the caller's read fail too.
        ADD_FAILURE() << "refused: " << written.Error();
        return {};
    }
    return std::move(written.Value());
}

// Byte surgery on a written file: the fields at their offsets, then the trailer's CRC-32 made to
// match again, so only the contents are wrong.
void PutU32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        // Lowest byte first, whatever the machine's own order: 41 is written as 41, 0, 0, 0.
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}
void PutF32(Bytes& b, std::size_t at, float v) {
    std::uint32_t bits = 0;
    // Copies the bits unchanged, so a NaN reaches the file as it is.
    std::memcpy(&bits, &v, sizeof bits);
    PutU32(b, at, bits);
}
// Takes its own copy and needs at least the trailer's four bytes. Call it after the last edit, or
// the reader stops at the checksum and never gets to the fault under test.
Bytes Sealed(Bytes b) {
    std::uint32_t c = 0xFFFFFFFFu;
    // Stops before the last four bytes, which hold the checksum itself. Adding 4 to i, instead of
    // taking it from the size, keeps the unsigned arithmetic from wrapping on a short input.
    for (std::size_t i = 0; i + 4 < b.size(); ++i) {
        c ^= b[i];
        for (int k = 0; k < 8; ++k) {
            // One bit at a time with the reflected CRC-32 polynomial, starting from all ones and
            // inverted at the end, so it shares no table or code with the writer.
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
    }
    PutU32(b, b.size() - 4, c ^ 0xFFFFFFFFu);
    return b;
}

} // namespace

TEST(InputRecording, EverythingComesBackAsWritten) {
    const InputRecording sample = Sample();
    const Engine::Result<InputRecording> read = ReadInputRecording(Written(sample));
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read.Value(), sample);

    // No save file (a new profile) and an empty one are different starts.
    for (const bool empty : {false, true}) {
        InputRecording r = Sample();
        // in_place makes an optional that holds an empty vector, while nullopt holds none. The
        // file has to keep the two apart.
        r.SaveFile = empty ? std::optional<std::vector<std::uint8_t>>(std::in_place) : std::nullopt;
        r.Inputs.clear();
        const Engine::Result<InputRecording> back = ReadInputRecording(Written(r));
        ASSERT_TRUE(back) << back.Error();
        EXPECT_EQ(back.Value().SaveFile.has_value(), empty);
    }

    const std::filesystem::path path = Testing::ProcessTempPath("input_recording.shrec");
    ASSERT_TRUE(SaveInputRecording(path.string(), sample));
    const Engine::Result<InputRecording> loaded = LoadInputRecording(path.string());
    // Removed before the checks, so a failed one leaves nothing behind, and so the load below
    // finds no file at this path.
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded) << loaded.Error();
    EXPECT_EQ(loaded.Value(), sample);
    const Engine::Result<InputRecording> missing = LoadInputRecording(path.string());
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.Error().find("can't be opened"), std::string::npos) << missing.Error();
}

TEST(InputRecording, DamagedTruncatedAndForeignFilesAreRefusedSayingWhatIsWrong) {
    const Bytes good = Written(Sample());
    // Events are found from the end: the 4-byte checksum comes last, and before it 16 bytes for
    // each of the 11 events. This holds whatever the length of the header and the save file.
    const std::size_t events = good.size() - 4 - Sample().Inputs.size() * 16;
    const auto event = [&](std::size_t i) { return events + 16 * i; }; // frame, kind, pointer, 0, x, y
    // Byte offsets from the start of the file. The drawable's width takes two bytes at 28, and the
    // scene begins with a two-byte length at 32, so the letters of "main" are at 34 to 37.
    constexpr std::size_t DeltaAt = 16, DrawableAt = 28, SceneAt = 32;
    // Edits a copy and seals it, so the reader gets past the checksum and has to find the fault in
    // the contents.
    const auto patched = [&](const std::function<void(Bytes&)>& change) {
        Bytes b = good;
        change(b);
        return Sealed(std::move(b));
    };
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* Name;
        Bytes File;
        const char* Says;
    };
    // Indexes here start at 0 but messages count events from 1, so event(2) is reported as event
    // 3. The cut of 20 bytes takes the checksum and exactly one event, so the file ends between
    // two events and must still be called truncated. Cases that don't go through patched also fix
    // the order of the checks, as their checksum is not made to match.
    const std::vector<Case> cases = {
        {"empty", {}, "not a recording"},
        {"a PNG", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13}, "not a recording"},
        {"line endings turned to \\n",
         [&] {
             Bytes b = good;
             // This byte belongs to the file's opening signature. Losing it shifts the rest by
             // one, yet the answer has to be that this is no recording, not that the checksum is
             // wrong.
             b.erase(b.begin() + 5);
             return b;
         }(),
         "not a recording"},
        {"a later version",
         [&] {
             Bytes b = good;
             // Not sealed again, so the version has to be judged before the checksum. A file of
             // another version may be laid out differently and deserves the clearer message.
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
             // Byte 20 is the kind of the second event, 16 for the first event plus 4. The damage
             // has to be reported as a checksum mismatch, not as a strange kind.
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
             // The reader has to know from the contents where the recording ends. If it took the
             // last four bytes of the file as the checksum, it would report a mismatch instead.
             b.insert(b.end(), {1, 2, 3});
             return b;
         }(),
         "3 bytes after the recording's end"},
        {"an unknown event kind", patched([&](Bytes& b) { b[event(2) + 4] = 12; }),
         "event 3 is of unknown kind 12"},
        {"stray bytes in an event's padding", patched([&](Bytes& b) { b[event(0) + 6] = 1; }),
         "event 1 has stray bytes in its padding"},
        {"an event after the run's end", patched([&](Bytes& b) { PutU32(b, event(10), 41); }),
         "event 11 is in frame 41, outside the run's 40 frames"},
        {"an event in frame 0", patched([&](Bytes& b) { PutU32(b, event(0), 0); }), "frame 0"},
        {"events out of order", patched([&](Bytes& b) { PutU32(b, event(5), 1); }),
         "event 6 is in frame 1, after one in frame 3"},
        {"an eleventh finger", patched([&](Bytes& b) { b[event(1) + 5] = 10; }), "names pointer 10"},
        {"a position off the screen", patched([&](Bytes& b) { PutF32(b, event(2) + 8, 1.5f); }),
         "off the screen"},
        {"a position that is no number", patched([&](Bytes& b) { PutF32(b, event(2) + 12, nan); }),
         "off the screen"},
        {"a key with a position", patched([&](Bytes& b) { PutF32(b, event(4) + 8, 0.5f); }),
         "which its kind doesn't take"},
        {"no frame delta", patched([&](Bytes& b) { PutF32(b, DeltaAt, 0.0f); }), "frame delta"},
        {"a frame delta that is no number", patched([&](Bytes& b) { PutF32(b, DeltaAt, nan); }),
         "frame delta"},
        {"no screen", patched([&](Bytes& b) { b[DrawableAt] = b[DrawableAt + 1] = 0; }), "a screen of"},
        {"no scene", patched([&](Bytes& b) {
             // Skips the two length bytes and takes out the four letters. The length must go to 0
             // as well, or the reader would take the bytes that follow as the name.
             b.erase(b.begin() + SceneAt + 2, b.begin() + SceneAt + 2 + 4); // "main"
             b[SceneAt] = 0;
         }),
         "scene name of 0 bytes"},
        {"a control character in the scene", patched([&](Bytes& b) { b[SceneAt + 3] = '\n'; }),
         "control character"},
    };
    for (const Case& c : cases) {
        const Engine::Result<InputRecording> read = ReadInputRecording(c.File);
        ASSERT_FALSE(read) << c.Name;
        EXPECT_NE(read.Error().find(c.Says), std::string::npos) << c.Name << ": " << read.Error();
        // Messages stay on one line even when the fault is a newline inside the scene name.
        EXPECT_EQ(read.Error().find('\n'), std::string::npos) << c.Name << ": one line";
    }
}

// Whatever the reader refuses, the writer refuses first, with the reason and without a file: a
// recording that was saved always replays.
TEST(InputRecording, TheWriterRefusesWhatTheReaderWouldAndLeavesNoFile) {
    struct Case {
        const char* Name;
        std::function<void(InputRecording&)> Change;
        const char* Says;
    };
    // Mostly the same faults as in the reader's test, made in the struct instead of the bytes,
    // plus values the file's fields can't hold. A width of 65536, for example, would become 0 in
    // two bytes.
    const std::vector<Case> cases = {
        {"no scene", [](InputRecording& r) { r.Scene.clear(); }, "a scene name of 0 bytes"},
        {"a scene name past the limit", [](InputRecording& r) { r.Scene.assign(256, 's'); },
         "a scene name of 256 bytes"},
        {"a control character in the scene", [](InputRecording& r) { r.Scene = "ma\tin"; },
         "control character"},
        {"no frame delta", [](InputRecording& r) { r.FrameDelta = 0.0f; }, "a frame delta of 0 s"},
        {"a negative frame delta", [](InputRecording& r) { r.FrameDelta = -0.02f; }, "frame delta"},
        {"a frame delta over a second", [](InputRecording& r) { r.FrameDelta = 1.5f; }, "frame delta"},
        {"a frame delta that is no number",
         [](InputRecording& r) { r.FrameDelta = std::numeric_limits<float>::infinity(); }, "frame delta"},
        {"a window wider than the file holds", [](InputRecording& r) { r.WindowSize.x = 65536; },
         "a screen of 65536x480 points"},
        {"no drawable",
         [](InputRecording& r) {
             r.DrawableSize = {540, 0};
         },
         "540x0 pixels"},
        {"a negative size",
         [](InputRecording& r) {
             r.WindowSize = {-1, 480};
         },
         "a screen of -1x480"},
        {"a save file past the limit",
         [](InputRecording& r) { r.SaveFile.emplace(InputRecording::MaxSaveFile + 1, std::uint8_t{7}); },
         "a save file of 1048577 bytes"},
        {"an unknown event kind", [](InputRecording& r) { r.Inputs[2].Event.Kind = InputKind{12}; },
         "event 3 is of unknown kind 12"},
        {"an event after the run's end", [](InputRecording& r) { r.Frames = 39; },
         "event 11 is in frame 40, outside the run's 39 frames"},
        {"events out of order", [](InputRecording& r) { r.Inputs[5].Frame = 1; },
         "event 6 is in frame 1, after one in frame 3"},
        {"an eleventh finger", [](InputRecording& r) { r.Inputs[1].Event.Pointer = 10; }, "names pointer 10"},
        {"a position off the screen", [](InputRecording& r) { r.Inputs[2].Event.Position.x = -0.25f; },
         "off the screen"},
        {"a key with a pointer", [](InputRecording& r) { r.Inputs[4].Event.Pointer = 1; },
         "which its kind doesn't take"},
    };
    const std::filesystem::path path = Testing::ProcessTempPath("refused.shrec");
    // Clears anything left by an earlier run, which would otherwise look like a file written by
    // the refused save.
    std::filesystem::remove(path);
    for (const Case& c : cases) {
        InputRecording r = Sample();
        c.Change(r);
        // Calls the writer directly, because Written would count the expected refusal as a test
        // failure.
        const Engine::Result<Bytes> written = WriteInputRecording(r);
        ASSERT_FALSE(written) << c.Name;
        EXPECT_NE(written.Error().find(c.Says), std::string::npos) << c.Name << ": " << written.Error();
        EXPECT_EQ(written.Error().find('\n'), std::string::npos) << c.Name << ": one line";

        const Engine::Result<void> saved = SaveInputRecording(path.string(), r);
        ASSERT_FALSE(saved) << c.Name;
        // Saving passes on the writer's own reason behind a fixed prefix, so both ways of writing
        // refuse for the same cause.
        EXPECT_EQ(saved.Error(), "can't be written: " + written.Error()) << c.Name;
        EXPECT_FALSE(std::filesystem::exists(path)) << c.Name << ": a file was left";
    }
}

TEST(InputRecording, EdgeValuesComeBackAsWritten) {
    struct Case {
        const char* Name;
        std::function<void(InputRecording&)> Change;
    };
    const std::vector<Case> cases = {
        {"a one-letter scene", [](InputRecording& r) { r.Scene = "m"; }},
        {"the longest scene name, not ASCII",
         [](InputRecording& r) {
             r.Scene.clear();
             // The limit counts bytes, not characters. With a limit of 255 the loop stops at 254
             // bytes, which is 127 two-byte letters, and the x below fills the last one.
             while (r.Scene.size() < InputRecording::MaxSceneName - 1) {
                 r.Scene += "\xc3\xa9"; // e acute, two bytes
             }
             r.Scene += "x";
         }},
        {"no events in no frames",
         [](InputRecording& r) {
             // The events have to go along with the frames, since one in any frame would lie
             // outside a run of 0.
             r.Inputs.clear();
             r.Frames = 0;
         }},
        {"the smallest screen",
         [](InputRecording& r) {
             r.WindowSize = {1, 1};
             r.DrawableSize = {1, 1};
         }},
        {"the largest screen",
         [](InputRecording& r) {
             r.WindowSize = {65535, 65535};
             r.DrawableSize = {65535, 65535};
         }},
        {"the smallest frame delta",
         [](InputRecording& r) { r.FrameDelta = std::numeric_limits<float>::denorm_min(); }},
        {"a frame delta of a whole second", [](InputRecording& r) { r.FrameDelta = 1.0f; }},
        {"the last frame a file can count",
         [](InputRecording& r) {
             r.Frames = std::numeric_limits<std::uint32_t>::max();
             // Moves the last event along with the run's end, so the largest frame number is
             // tested in the event as well as in the header. The events stay in order because this
             // is the last of them.
             r.Inputs.back().Frame = r.Frames;
             r.Seed = std::numeric_limits<std::uint32_t>::max();
         }},
        {"the largest save file",
         [](InputRecording& r) { r.SaveFile.emplace(InputRecording::MaxSaveFile, std::uint8_t{0xff}); }},
    };
    for (const Case& c : cases) {
        InputRecording r = Sample();
        c.Change(r);
        const Engine::Result<InputRecording> read = ReadInputRecording(Written(r));
        ASSERT_TRUE(read) << c.Name << ": " << read.Error();
        EXPECT_EQ(read.Value(), r) << c.Name;
    }
}

namespace {

// The recording fuzzer's seeds and every file fuzzing once broke the reader with: each is read and
// comes back the same through a write, or is refused with a message.
TEST(InputRecording, FuzzSeedsAndRegressionsAreReadOrRefused) {
    int files = 0;
    for (const char* folder : {SH_RECORDING_CORPUS, SH_RECORDING_REGRESSIONS}) {
        if (!std::filesystem::is_directory(folder)) {
            // A folder that doesn't exist is skipped, so one without any files yet doesn't fail
            // the test. The count at the end catches the case where too little was found.
            continue;
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            SCOPED_TRACE(entry.path().string());
            const auto read = LoadInputRecording(entry.path().string());
            if (read) {
                // Whatever the reader accepts, the writer must accept too. The recordings are
                // compared, not the bytes.
                const auto again = ReadInputRecording(Written(read.Value()));
                ASSERT_TRUE(again.Ok()) << again.Error();
                EXPECT_EQ(again.Value(), read.Value());
            } else {
                EXPECT_FALSE(read.Error().empty());
            }
            ++files;
        }
    }
    // Without this the test would pass when it had read nothing, for instance with a wrong folder
    // path.
    EXPECT_GE(files, 3);
}

} // namespace
