/*
 * Checks the event log kept as one JSON object per line, from writing it to reading it back after
 * a crash. The first two tests publish on the Hub and follow an event through the tracker and the
 * sender, to the file or to an error in the log. The others append through JsonLinesFile directly
 * and compare what ReadJsonLines returns. A newline marks a line as whole throughout: text after
 * the last newline is a torn end, which the reader skips and the next append removes. The log
 * capture is shared state, so it is cleared between steps whose warnings are counted.
 */
#include "game/analytics/AnalyticsTracker.h"
#include "game/analytics/JsonLinesAnalyticsSender.h"
#include "game/analytics/JsonLinesFile.h"
#include "game/analytics/JsonLinesReader.h"
#include "game/core/Hub.h"
#include "tests/game/analytics/AnalyticsFixture.h"
#include "tests/support/TestLog.h"

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Analytics::JsonLinesAnalyticsSender;
using Analytics::JsonLinesFile;
using Analytics::ReadJsonLines;
using Data::Hub;

// A missing key gives a marker text instead of a null dereference, so the comparison fails with
// the key's name in its message.
std::string Text(const Engine::Data::Node& record, const char* key) {
    const Engine::Data::Node* value = record.Get(key);
    return value != nullptr ? value->String : "<missing " + std::string(key) + ">";
}

// Binary mode keeps the bytes as they are on disk, which the exact comparisons and the newline
// count rely on. A file that can't be opened reads as empty text.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed when the statement ends, and a reader
// called next sees the whole text.
void WriteAll(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class JsonLinesTests : public AnalyticsTest::AnalyticsFixture {
protected:
    fs::path File() const { return DataDir / "analytics.jsonl"; }
    fs::path OldFile() const { return DataDir / "analytics.1.jsonl"; }
};

TEST_F(JsonLinesTests, TheSenderWritesEachEventAsOneObjectUnderTheServiceNames) {
    auto* tracker = Add<Analytics::AnalyticsTracker>("Analytics");
    auto* sender = Add<JsonLinesAnalyticsSender>("JsonLines");
    tracker->AddSender(sender);

    // Before the sender's first frame: it prepares on first use.
    Hub::LevelGenerationCompleted.Publish(Data::Levels::LevelMetaData{1, 0, Level("level_01")});
    // 95 steps of 0.1 s make about 9.5 s of play, and the record below expects "9": the time is
    // sent in whole seconds with the fraction dropped, not rounded.
    TestHarness::Step(95, 0.1f);
    Hub::LevelProgressChanged.Publish(1.0f);
    Hub::LevelComplete.Publish();
    // The quote, newline, backslash, control character and non-ASCII letter must come back
    // unchanged. An unescaped newline here would also split the record over two lines.
    Hub::TrackRateUs.Publish(Data::Analytics::RateUsTrackData{"say \"hi\"\n\\ \x01 é", 5});
    EXPECT_EQ(sender->FilePath(), File().string());

    const auto read = ReadJsonLines(File().string());
    ASSERT_TRUE(read) << read.Error();
    const std::vector<Engine::Data::Node>& records = read.Value().Records;
    ASSERT_EQ(records.size(), 3u);
    EXPECT_FALSE(read.Value().TornLastLine);

    EXPECT_EQ(Text(records[0], "event"), "level_start");
    EXPECT_EQ(Text(records[0], "level_number"), "1");
    EXPECT_EQ(Text(records[0], "level_name"), "level_01");
    EXPECT_EQ(Text(records[0], "level_count"), "0");
    EXPECT_EQ(records[0].Get("result"), nullptr); // level_start carries no result fields

    EXPECT_EQ(Text(records[1], "event"), "level_finish");
    EXPECT_EQ(Text(records[1], "result"), "win");
    EXPECT_EQ(Text(records[1], "time"), "9");
    EXPECT_EQ(Text(records[1], "progress"), "100");

    EXPECT_EQ(Text(records[2], "event"), "rate_us");
    EXPECT_EQ(Text(records[2], "show_reason"), "say \"hi\"\n\\ \x01 é");
    ASSERT_NE(records[2].Get("rate_result"), nullptr);
    EXPECT_EQ(records[2].Get("rate_result")->Number, 5.0);
    for (const Engine::Data::Node& record : records) {
        ASSERT_NE(record.Get("timestamp"), nullptr);
        EXPECT_GT(record.Get("timestamp")->Number, 1.6e9);
    }
    // One line per event, whatever the texts held.
    const std::string text = ReadAll(File());
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
}

TEST_F(JsonLinesTests, AFileThatCannotBeWrittenIsReportedByTheTrackerNotTakenForSent) {
    // A regular file now has the folder's own path, so no file can be created beneath it and the
    // sender's write has to fail.
    WriteAll(DataDir, "a file where the folder should be");
    auto* tracker = Add<Analytics::AnalyticsTracker>("Analytics");
    auto* sender = Add<JsonLinesAnalyticsSender>("JsonLines");
    tracker->AddSender(sender);
    Hub::LevelGenerationCompleted.Publish(Data::Levels::LevelMetaData{0, 0, Level("level_01")});
    const std::vector<std::string> errors = TestLog::TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    // The match stops after "cannot ", so the rest of the reason is free to vary; the event, the
    // sender's object name and its type must be there.
    EXPECT_NE(errors[0].find("AnalyticsTracker:: (Analytics) :: Failed to SendLevelStart to JsonLines "
                             "(JsonLinesAnalyticsSender). Error: cannot "),
              std::string::npos)
        << errors[0];
}

TEST_F(JsonLinesTests, AFullFileMovesToTheOldNameAtOneMebibyteAndOnlyOneOldFileIsKept) {
    JsonLinesFile file(File().string(), OldFile().string());
    EXPECT_EQ(Analytics::RotatedPath(File().string()), OldFile().string());
    // The padding dominates the length: with a four-digit number a line is 6 + 4 + 10 + 990 + 2 =
    // 1012 bytes, 1013 with its newline.
    const std::string padding(990, 'x');
    const auto line = [&](int i) {
        return R"({"n": )" + std::to_string(i) + R"(, "pad": ")" + padding + "\"}";
    };

    int written = 0;
    int firstRotationAt = -1;
    // Past two rotations: about 1060 lines fill a file.
    while (written < 2300) {
        ASSERT_TRUE(file.Append(line(written)));
        ++written;
        // Checked after every append, so the move has to happen before a line that would pass the
        // limit is written, not after it.
        ASSERT_LE(fs::file_size(File()), JsonLinesFile::DefaultMaxBytes);
        if (firstRotationAt < 0 && fs::exists(OldFile())) {
            firstRotationAt = written;
            // The old file may fall short of the limit by less than one line. 1100 bytes is a
            // little more than the longest line here, so a move made too early fails.
            EXPECT_GT(fs::file_size(OldFile()), JsonLinesFile::DefaultMaxBytes - 1100);
        }
    }
    ASSERT_GT(firstRotationAt, 0);

    // Only the two files, and between them the newest lines without a gap.
    EXPECT_EQ(std::distance(fs::directory_iterator(DataDir), fs::directory_iterator()), 2);
    const auto old = ReadJsonLines(OldFile().string());
    const auto current = ReadJsonLines(File().string());
    ASSERT_TRUE(old && current);
    std::vector<int> numbers;
    // The old file comes first because it holds the older lines; the other order would break the
    // run of consecutive numbers checked below.
    for (const auto* records : {&old.Value().Records, &current.Value().Records}) {
        for (const Engine::Data::Node& record : *records) {
            numbers.push_back(static_cast<int>(record.Get("n")->Number));
        }
    }
    ASSERT_FALSE(numbers.empty());
    // The old file is the second file, begun by the line that started it; the first was replaced.
    EXPECT_EQ(numbers.front(), firstRotationAt - 1);
    // Each number must be one more than the last, so a line lost or written twice at a rotation
    // shows up here.
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        ASSERT_EQ(numbers[i], numbers.front() + static_cast<int>(i));
    }
    EXPECT_EQ(numbers.back(), written - 1);
}

TEST_F(JsonLinesTests, ATornLastLineIsSkippedOnceByTheReaderAndCutOffBeforeTheNextAppend) {
    // What a crash in the middle of a write leaves.
    WriteAll(File(), "{\"event\": \"level_start\"}\n{\"event\": \"level_finish\"}\n{\"event\": \"rate_");
    auto read = ReadJsonLines(File().string());
    ASSERT_TRUE(read);
    EXPECT_EQ(read.Value().Records.size(), 2u);
    EXPECT_TRUE(read.Value().TornLastLine);
    EXPECT_EQ(read.Value().DamagedLines, 0);
    auto warnings = TestLog::Capture().Texts(Engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], File().string() + ": skipped a torn last line");
    TestLog::Capture().Clear();

    // The same damaged file is now opened for writing. The torn text must go first, or the new
    // object would be glued to it and both would be unreadable.
    JsonLinesFile file(File().string(), OldFile().string());
    ASSERT_TRUE(file.Append(R"({"event": "level_start", "level_number": "2"})"));
    EXPECT_EQ(ReadAll(File()), "{\"event\": \"level_start\"}\n{\"event\": \"level_finish\"}\n"
                               "{\"event\": \"level_start\", \"level_number\": \"2\"}\n");
    warnings = TestLog::Capture().Texts(Engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    // The 16 bytes are the text after the last newline: {"event": is 9 characters, the space makes
    // 10, and "rate_ with its opening quote adds 6.
    EXPECT_NE(warnings[0].find("cut off a torn last line (16 bytes)"), std::string::npos) << warnings[0];
    TestLog::Capture().Clear();

    read = ReadJsonLines(File().string());
    ASSERT_TRUE(read);
    EXPECT_EQ(read.Value().Records.size(), 3u);
    EXPECT_FALSE(read.Value().TornLastLine);
    EXPECT_TRUE(TestLog::Capture().Texts(Engine::LogLevel::Warning).empty());

    // A whole line that is no object is damage, counted apart from a torn end; a missing file is empty.
    WriteAll(File(), "{\"a\": 1}\nnot json\n[1]\n{\"b\": 2}\n{\"c\"");
    read = ReadJsonLines(File().string());
    ASSERT_TRUE(read);
    // The objects a and b survive on either side of the damage. "not json" and [1] are the two
    // damaged lines, the second being valid JSON but no object, and the unended {"c" is the torn
    // end.
    EXPECT_EQ(read.Value().Records.size(), 2u);
    EXPECT_EQ(read.Value().DamagedLines, 2);
    EXPECT_TRUE(read.Value().TornLastLine);
    EXPECT_EQ(TestLog::Capture().Texts(Engine::LogLevel::Warning),
              std::vector<std::string>{File().string() +
                                       ": skipped a torn last line and 2 damaged line(s) from line 2"});
    read = ReadJsonLines((DataDir / "none.jsonl").string());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read.Value().Records.empty());
}

TEST_F(JsonLinesTests, AProcessKilledWhileWritingLosesNoSentLineAndLeavesTheFileWhole) {
    fs::create_directories(DataDir);
    // A rotation could replace early lines, and the check from 0 upwards at the end needs them
    // all.
    constexpr std::size_t NoRotation = std::size_t{1} << 40; // every line stays in the one file
    int acks[2];
    ASSERT_EQ(::pipe(acks), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child never leaves this block: its loop has no end, so it can't run the rest of the test
    // a second time. It stops when it is killed.
    if (child == 0) {
        // Tells the parent each line it was told went out.
        ::close(acks[0]);
        JsonLinesFile file(File().string(), OldFile().string(), NoRotation);
        const std::string padding(300, 'y');
        for (std::int32_t i = 0;; ++i) {
            // The number is sent after Append has succeeded, so each number the parent reads
            // stands for a line already handed over.
            if (file.Append(R"({"n": )" + std::to_string(i) + R"(, "pad": ")" + padding + "\"}")) {
                (void)!::write(acks[1], &i, sizeof i);
            }
        }
    }
    ::close(acks[1]);
    // Killed wherever it happens to be, a good way into the file.
    std::int32_t acked = -1;
    // Reads one number at a time until 600 has been seen. An early end of the pipe also stops the
    // loop, and the check on acked below then fails.
    while (acked < 600 && ::read(acks[0], &acked, sizeof acked) == sizeof acked) {
    }
    ::kill(child, SIGKILL);
    int status = 0;
    // Waiting first makes sure the child is dead, so neither the file nor the pipe can grow while
    // they are read.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Collects numbers sent between the last read and the kill. It ends at end of file, which
    // needs both write ends closed: the parent's by hand, the child's by its death.
    for (std::int32_t n = 0; ::read(acks[0], &n, sizeof n) == sizeof n;) {
        acked = n;
    }
    ::close(acks[0]);
    ASSERT_GE(acked, 600);

    auto read = ReadJsonLines(File().string());
    ASSERT_TRUE(read);
    EXPECT_EQ(read.Value().DamagedLines, 0);
    TestLog::Capture().Clear(); // a torn end, if the kill fell mid-write, is reported: that is fine

    // The next run appends after the last whole line.
    JsonLinesFile file(File().string(), OldFile().string(), NoRotation);
    ASSERT_TRUE(file.Append(R"({"n": -1})"));
    read = ReadJsonLines(File().string());
    ASSERT_TRUE(read);
    EXPECT_EQ(read.Value().DamagedLines, 0);
    EXPECT_FALSE(read.Value().TornLastLine);
    const std::vector<Engine::Data::Node>& records = read.Value().Records;
    ASSERT_GE(records.size(), static_cast<std::size_t>(acked) + 2) << "a line that went out was lost";
    EXPECT_EQ(records.back().Get("n")->Number, -1.0);
    // The last record is the -1 marker, so it is left out; every other number must equal its
    // position.
    for (std::size_t i = 0; i + 1 < records.size(); ++i) {
        ASSERT_EQ(records[i].Get("n")->Number, static_cast<double>(i)) << "a line was lost or doubled";
    }
}

} // namespace
