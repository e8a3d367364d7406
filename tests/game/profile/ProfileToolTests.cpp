// Runs the built profile tool as testers do: through a shell, with files in a temporary directory.
#include "game/profile/PlayerDataFormat.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// What one run of the tool left behind. Code is -1 when there was no normal exit.
struct ToolRun {
    int Code = -1;
    std::string Out;
    std::string Err;
};

// Gives each test its own directory, which holds the profile files as well as the redirected
// streams of the tool.
class ProfileToolTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "profile-tool-XXXXXX").string();
        // The directory name is filled into the pattern in place, so _dir is taken from it
        // afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    // Runs the tool with its three standard streams tied to files, then reads the results back.
    // The tool's path and the stream files are quoted, but args goes to the shell as it is and is
    // split at spaces, so paths inside it must hold no spaces or shell characters.
    ToolRun Tool(const std::string& args, const std::string& input = "") {
        const fs::path in = _dir / "stdin", out = _dir / "stdout", err = _dir / "stderr";
        // The temporary stream closes at the end of this statement, so the input is complete
        // before the tool starts. Without input the tool reads an empty file instead of waiting on
        // the terminal.
        std::ofstream(in) << input;
        const std::string command = std::string("'") + SH_PROFILE_TOOL + "' " + args + " < '" + in.string() +
                                    "' > '" + out.string() + "' 2> '" + err.string() + "'";
        const int status = std::system(command.c_str());
        ToolRun run;
        // system returns a wait status, not the exit code, and WEXITSTATUS has a meaning only when
        // WIFEXITED holds.
        run.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Read at once, since the next run overwrites the same files.
        run.Out = Slurp(out);
        run.Err = Slurp(err);
        return run;
    }

    static std::string Slurp(const fs::path& path) {
        std::ifstream f(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }

    // Only builds the path; the file need not exist.
    std::string File(const char* name) const { return (_dir / name).string(); }

    fs::path _dir;
};

TEST_F(ProfileToolTest, WritesAFileTheGameReadsAndShowsEveryField) {
    // Sets a few fields, one level of nesting included, and leaves the rest to their defaults.
    const ToolRun written = Tool("write " + File("p.dat"), R"({"SoftCurrency": 500, "Version": 1,
        "RateUsData": {"RateUsLevels": 3, "LastCancelTime": 1700000000}, "PrimaryTutorialPassed": true})");
    ASSERT_EQ(written.Code, 0) << written.Err;

    std::ifstream f(File("p.dat"), std::ios::binary);
    // The extra brackets around the first iterator keep the compiler from taking this line for a
    // function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)),
                                          std::istreambuf_iterator<char>());
    const auto record = Profile::PlayerDataFormat::Read(bytes);
    ASSERT_TRUE(record.Ok()) << record.Error();
    EXPECT_EQ(record.Value().SoftCurrency, 500);
    EXPECT_EQ(record.Value().RateUsData.LastCancelTime, 1700000000);
    EXPECT_TRUE(record.Value().PrimaryTutorialPassed);
    // A field left out of the input ends up at its default in the file.
    EXPECT_EQ(record.Value().Killings, 0);

    const ToolRun show = Tool("show " + File("p.dat"));
    ASSERT_EQ(show.Code, 0) << show.Err;
    // All 17 fields must be shown, defaults too. The opening quote is part of the search text, so
    // MaxActualLevelIndex cannot stand in for ActualLevelIndex.
    for (const char* field :
         {"\"Version\": 1", "\"VisualLevelIndex\": 0", "\"ActualLevelIndex\": 0",
          "\"MaxActualLevelIndex\": 0", "\"SoftCurrency\": 500", "\"PlaceInLeaderboard\": 0",
          "\"Killings\": 0", "\"VibroDisabled\": false", "\"SoundDisabled\": false",
          "\"RateUsDeniedCompletely\": false", "\"RateUsFirstCancel\": false",
          "\"RateUsSecondCancel\": false", "\"RateUsLevels\": 3", "\"RateUsSessionsPlayed\": 0",
          "\"LastCancelTime\": 1700000000", "\"TotalSessionsPlayed\": 0",
          "\"PrimaryTutorialPassed\": true"}) {
        EXPECT_NE(show.Out.find(field), std::string::npos) << field;
    }
}

TEST_F(ProfileToolTest, BadInputGetsOneLineAndExitCodeTwoAndWritesNothing) {
    struct Case {
        std::string Args;
        std::string Input;
        std::string Error;
    };
    // Its first byte is the letter n, 0x6e, which is the value the show case below expects in the
    // message.
    std::ofstream(File("junk.dat")) << "not a profile";
    // Covers syntax, shape, unknown names, types and ranges. A nested field is reported with its
    // full path, as in RateUsData.Levels. The Version value 4294967296 is 2^32, valid JSON but too
    // large for a 32-bit integer.
    const std::vector<Case> cases = {
        {"write " + File("out.dat"), "{not json", "profile: the input is not valid JSON\n"},
        {"write " + File("out.dat"), "[1]", "profile: the input must be a JSON object\n"},
        {"write " + File("out.dat"), R"({"Coins": 1})", "profile: unknown field \"Coins\"\n"},
        {"write " + File("out.dat"), R"({"RateUsData": {"Levels": 1}})",
         "profile: unknown field \"RateUsData.Levels\"\n"},
        {"write " + File("out.dat"), R"({"Killings": "many"})", "profile: Killings must be an integer\n"},
        {"write " + File("out.dat"), R"({"Killings": -1})", "profile: Killings must not be negative\n"},
        {"write " + File("out.dat"), R"({"Version": 4294967296})", "profile: Version is out of range\n"},
        {"write " + File("out.dat"), R"({"SoundDisabled": 1})",
         "profile: SoundDisabled must be true or false\n"},
        {"show " + File("missing.dat"), "", "profile: " + File("missing.dat") + ": no such file\n"},
        {"show " + File("junk.dat"), "",
         "profile: " + File("junk.dat") +
             ": not a binary serialization stream (first byte 0x6e) at byte 0\n"},
        {"frobnicate x", "",
         "profile: unknown command \"frobnicate\"; usage: profile show FILE | profile write FILE < JSON\n"},
    };
    for (const Case& c : cases) {
        const ToolRun run = Tool(c.Args, c.Input);
        EXPECT_EQ(run.Code, 2) << c.Args;
        // The whole error output is compared, so an additional line would fail as well.
        EXPECT_EQ(run.Err, c.Error) << c.Args;
        // The cases share one directory, so out.dat would stay and be noticed. Input therefore has
        // to be checked in full before the output file is created.
        EXPECT_FALSE(fs::exists(File("out.dat"))) << c.Args;
    }
}

} // namespace
