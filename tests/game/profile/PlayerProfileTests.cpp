/*
 * Drives the static PlayerProfile through loading, setting and saving against real files in a
 * temporary directory. The fixture points the application's data path there and resets the shared
 * profile, clock, audio and haptics, because these outlive a test. Events from the application or
 * direct SaveData calls start the saves, and a step hook in SaveFile counts finished renames or
 * ends the process in the middle of one. A save needs a loaded profile and a frame in which none
 * was tried yet, so tests call Init first and NextFrame between saves.
 */
#include "engine/audio/Listener.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"
#include "game/core/Hub.h"
#include "game/profile/ColorSerializationSurrogate.h"
#include "game/profile/PlayerDataFormat.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/SaveFile.h"
#include "tests/game/profile/Bytes.h"
#include "tests/support/TestLog.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Profile::PlayerData;
using Profile::PlayerProfile;
using Profile::SaveFile::Step;

// A file that cannot be opened gives an empty vector, just like an empty file, so callers check
// existence separately where the difference matters.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates the parent directories first, since tests place files before the profile has made its
// Data directory. The stream closes on return, so the bytes are on hand for the next reader.
void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class PlayerProfileTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "profile-test-XXXXXX").string();
        // mkdtemp replaces the six X characters in the string itself, which is why the pattern is
        // a mutable string and is read as the root only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _root = pattern;
        // Must be set before a test calls Init, which takes the file's location from it.
        Engine::Application::SetPersistentDataPath(_root.string());
        PlayerProfile::ResetForTests();
        Engine::Time::Reset();
        Engine::Haptics::SetDisabled(false);
        Engine::Audio::Listener::SetMasterVolume(1.0f);
        // The hook runs inside the save. Counting only Renamed counts saves that replaced the
        // file, not attempts that failed earlier.
        Profile::SaveFile::SetStepHookForTests(
            [this](Step step) { _renames += step == Step::Renamed ? 1 : 0; });
    }

    void TearDown() override {
        // The hook captures this fixture, so it is removed before the fixture goes away.
        Profile::SaveFile::SetStepHookForTests(nullptr);
        PlayerProfile::ResetForTests();
        std::error_code ec;
        // The error_code overload does not report a failed removal by throwing, so cleanup cannot
        // fail the test.
        fs::remove_all(_root, ec);
    }

    fs::path File() const { return _root / "Data" / "PlayerData.dat"; }
    fs::path Kept() const { return _root / "Data" / "PlayerData.dat.bad"; }

    static std::vector<std::string> Warnings() { return TestLog::Capture().Texts(Engine::LogLevel::Warning); }
    // Starts a new frame, which allows one more save attempt.
    static void NextFrame() { Engine::Time::BeginFrame(0.016f); }

    fs::path _root;
    // Saves that got as far as the rename since SetUp.
    int _renames = 0;
};

TEST_F(PlayerProfileTest, MissingFileStartsANewProfileSilentlyAndSavesOnFocusLoss) {
    PlayerProfile::Init();
    EXPECT_TRUE(PlayerProfile::IsFirstLaunch());
    EXPECT_EQ(PlayerProfile::Version(), 1);
    EXPECT_EQ(PlayerProfile::FullPath(), File().string());
    EXPECT_TRUE(Warnings().empty());
    // Loading alone writes nothing; the file first appears with a save.
    EXPECT_FALSE(fs::exists(File()));

    PlayerProfile::SetSoftCurrency(250);
    Engine::Application::FocusChanged().Publish(true); // gaining focus saves nothing
    EXPECT_FALSE(fs::exists(File()));
    Engine::Application::FocusChanged().Publish(false);
    // The save runs within Publish, so the file can be read as soon as it returns.
    const auto saved = Profile::PlayerDataFormat::Read(ReadBytes(File()));
    ASSERT_TRUE(saved.Ok()) << saved.Error();
    EXPECT_EQ(saved.Value().SoftCurrency, 250);
    EXPECT_EQ(saved.Value().Version, 1);
}

TEST_F(PlayerProfileTest, StoredProfileLoadsUpgradesItsVersionAndAppliesSettings) {
    PlayerData stored;
    // An older version than the current 1, so that the upgrade on load can be seen.
    stored.Version = 0;
    stored.VisualLevelIndex = 7;
    stored.SoftCurrency = 99;
    stored.SoundDisabled = true;
    stored.VibroDisabled = true;
    stored.RateUsData.RateUsLevels = 3;
    WriteBytes(File(), Profile::PlayerDataFormat::Write(stored));

    PlayerProfile::Init();
    EXPECT_FALSE(PlayerProfile::IsFirstLaunch());
    EXPECT_EQ(PlayerProfile::Version(), 1);
    EXPECT_EQ(PlayerProfile::VisualLevelIndex(), 7);
    EXPECT_EQ(PlayerProfile::SoftCurrency(), 99);
    EXPECT_EQ(PlayerProfile::RateUsData().RateUsLevels, 3);
    // Loading applies the stored switches to the engine: sound off means master volume 0, where
    // SetUp had left 1.
    EXPECT_EQ(Engine::Audio::Listener::MasterVolume(), 0.0f);
    EXPECT_TRUE(Engine::Haptics::IsDisabled());
    // Init also fills the selector, so the colour surrogate can be found by type from then on.
    EXPECT_NE(PlayerProfile::Selector().GetSurrogate<Profile::Surrogates::Color>(), nullptr);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(PlayerProfileTest, UnreadableFilesAreKeptAsideAndReplacedByANewProfile) {
    const std::vector<std::uint8_t> valid = Profile::PlayerDataFormat::Write(PlayerData{});
    // Keeps the first n bytes of a good file, as a write that stopped early would. n must not
    // exceed the file's size.
    const auto cut = [&](std::size_t n) {
        return std::vector<std::uint8_t>(valid.begin(), valid.begin() + n);
    };
    ProfileTests::Bytes foreign;
    foreign.Header().Library(2, "Other").U8(3).I32(1).Str("Profile.Settings").I32(0).I32(2).End();
    // Another writer's PlayerData that holds only some of the members.
    ProfileTests::Bytes partial;
    // Well formed and of the right class, but holding SoftCurrency alone. Reading fails at
    // Version, the first member it looks for.
    partial.Header()
        .Library(2, "Other")
        .U8(3)
        .I32(1)
        .Str("Profile.PlayerData")
        .I32(1)
        .Str("SoftCurrency")
        .I32(2);
    partial.U8(8).U8(9).I64(500).End();
    // Reason is the text expected in brackets in the warning; the loop builds the rest of the
    // message around it.
    struct Case {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
        std::string Reason;
    };
    // The offsets follow from the layout. The header takes bytes 0 to 16. The library record then
    // has its type at 17, its id at 18 to 21 and the name's length at 22, so with 30 bytes the
    // name starting at 23 is cut short. From the end, the last 22 bytes are RateUsLevels 4,
    // RateUsSessionsPlayed 4, LastCancelTime 8, TotalSessionsPlayed 4, PrimaryTutorialPassed 1 and
    // the end record 1; dropping 20 leaves two bytes of RateUsLevels, which starts at size - 22.
    const std::vector<Case> cases = {
        {"zero length", {}, "the file is empty at byte 0"},
        {"cut after the header", cut(17), "the data ends before the message end record at byte 17"},
        {"cut inside the library", cut(30), "the data ends inside a library record at byte 23"},
        {"cut inside the values", cut(valid.size() - 20),
         "the data ends inside a primitive value at byte " + std::to_string(valid.size() - 22)},
        {"no message end", cut(valid.size() - 1),
         "the data ends before the message end record at byte " + std::to_string(valid.size() - 1)},
        {"wrong class", foreign.Data, "the file holds a Profile.Settings, not a Profile.PlayerData"},
        {"members missing", partial.Data, "the Profile.PlayerData record has no member Version"},
        {"random bytes",
         {0x9c, 0x11, 0xf0, 0x3a, 0x00, 0x7e},
         "not a binary serialization stream (first byte 0x9c) at byte 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The profile and the log are shared by the cases. Without both resets Init would find a
        // profile already loaded and old warnings would be compared again.
        PlayerProfile::ResetForTests();
        TestLog::Capture().Clear();
        WriteBytes(File(), c.Bytes);

        PlayerProfile::Init();
        // Comparing the whole list also proves that one bad file gives exactly one warning.
        EXPECT_EQ(Warnings(),
                  std::vector<std::string>{"PlayerProfile:: Failed to load player data (" + c.Reason +
                                           "). Using new instance. The unreadable file is kept as " +
                                           Kept().string()});
        EXPECT_TRUE(PlayerProfile::IsFirstLaunch());
        EXPECT_EQ(PlayerProfile::Version(), 1);
        // Nothing is salvaged from a rejected file: the partial record held 500, yet the new
        // profile starts at 0.
        EXPECT_EQ(PlayerProfile::SoftCurrency(), 0);
        // The kept copy is byte for byte the bad file, and it takes the place of the one kept by
        // the case before.
        EXPECT_EQ(ReadBytes(Kept()), c.Bytes);

        // The case before saved in the current frame, so a new one begins here.
        NextFrame();
        Engine::Application::PauseChanged().Publish(true);
        EXPECT_TRUE(Profile::PlayerDataFormat::Read(ReadBytes(File())).Ok());
        // Saving the new profile leaves the kept file alone.
        EXPECT_EQ(ReadBytes(Kept()), c.Bytes);
    }
}

TEST_F(PlayerProfileTest, SettersClampAndPublishTheStoredValueAfterApplyingIt) {
    PlayerProfile::Init();
    std::vector<std::int64_t> currency;
    std::vector<float> volumeAtEvent;
    std::vector<bool> hapticsAtEvent;
    auto a = Data::Hub::SoftCurrencyChanged.Subscribe([&](std::int64_t v) { currency.push_back(v); });
    // Each callback samples the engine at the moment of the event, which shows whether the setting
    // was applied before or after publishing.
    auto b = Data::Hub::SoundDisabled.Subscribe(
        [&](bool) { volumeAtEvent.push_back(Engine::Audio::Listener::MasterVolume()); });
    auto c = Data::Hub::VibroDisabled.Subscribe(
        [&](bool) { hapticsAtEvent.push_back(Engine::Haptics::IsDisabled()); });

    PlayerProfile::SetSoftCurrency(-5);
    PlayerProfile::SetSoftCurrency(40);
    // Subscribers get the clamped value, not the -5 passed in. The 0 is published although the new
    // profile already held 0.
    EXPECT_EQ(currency, (std::vector<std::int64_t>{0, 40}));

    // Setter and getter pairs as plain function pointers, which works because these members are
    // static.
    struct Clamped {
        void (*Set)(std::int32_t);
        std::int32_t (*Get)();
    };
    for (const Clamped& field :
         {Clamped{PlayerProfile::SetVisualLevelIndex, PlayerProfile::VisualLevelIndex},
          Clamped{PlayerProfile::SetActualLevelIndex, PlayerProfile::ActualLevelIndex},
          Clamped{PlayerProfile::SetMaxActualLevelIndex, PlayerProfile::MaxActualLevelIndex},
          Clamped{PlayerProfile::SetPlaceInLeaderboard, PlayerProfile::PlaceInLeaderboard},
          Clamped{PlayerProfile::SetKillings, PlayerProfile::Killings}}) {
        field.Set(-3);
        EXPECT_EQ(field.Get(), 0);
        // A setter that stored 0 for everything would pass the first check; this one rules it out.
        field.Set(6);
        EXPECT_EQ(field.Get(), 6);
    }
    PlayerProfile::SetTotalSessionsPlayed(-2);
    // The one counter here that keeps a negative value.
    EXPECT_EQ(PlayerProfile::TotalSessionsPlayed(), -2);

    PlayerProfile::SetSoundDisabled(true);
    PlayerProfile::SetSoundDisabled(false);
    // Had the event come before the change, the first sample would be the 1 left by SetUp.
    EXPECT_EQ(volumeAtEvent, (std::vector<float>{0.0f, 1.0f}));
    PlayerProfile::SetVibroDisabled(true);
    EXPECT_EQ(hapticsAtEvent, std::vector<bool>{true});
    // The count is cleared so that only the pulse requested while haptics are off could raise it.
    Engine::Haptics::ResetCount();
    Engine::Haptics::MediumPulse();
    EXPECT_EQ(Engine::Haptics::PulseCount(), 0);
}

TEST_F(PlayerProfileTest, SavesAtMostOncePerFrameAndNeverBeforeLoading) {
    // Without a loaded profile a save would put default values over the player's file, so nothing
    // may be written.
    PlayerProfile::SaveData();
    EXPECT_EQ(_renames, 0);
    EXPECT_FALSE(fs::exists(File()));

    PlayerProfile::Init();
    PlayerProfile::Init(); // a second Init subscribes nothing more
    NextFrame();
    Engine::Application::FocusChanged().Publish(false);
    Engine::Application::PauseChanged().Publish(true);
    // Leaving an app can raise both events in one frame; the second finds the frame's save already
    // done.
    EXPECT_EQ(_renames, 1);
    Engine::Application::PauseChanged().Publish(false);
    EXPECT_EQ(_renames, 1);

    NextFrame();
    PlayerProfile::SetKillings(12);
    Engine::Application::FocusChanged().Publish(false);
    // The new frame allows the second save, and the file then holds the value set just before it.
    EXPECT_EQ(_renames, 2);
    EXPECT_EQ(Profile::PlayerDataFormat::Read(ReadBytes(File())).Value().Killings, 12);
}

TEST_F(PlayerProfileTest, AWriteFailureWarnsAndTheNextFrameTriesAgain) {
    PlayerProfile::Init();
    fs::remove_all(_root / "Data");
    WriteBytes(_root / "Data", {}); // a file where the directory should be
    NextFrame();
    PlayerProfile::SaveData();
    // The failed attempt uses up the frame like a finished one, so the second call stays silent
    // rather than warning again.
    PlayerProfile::SaveData();
    ASSERT_EQ(Warnings().size(), 1u);
    // Only the start is compared, since a path follows.
    EXPECT_TRUE(Warnings()[0].starts_with("PlayerProfile:: Failed to save player data: cannot create "))
        << Warnings()[0];

    fs::remove(_root / "Data");
    NextFrame();
    // With the obstacle gone the save makes the directory again by itself, and no further warning
    // is added.
    PlayerProfile::SaveData();
    EXPECT_EQ(Warnings().size(), 1u);
    EXPECT_TRUE(fs::exists(File()));
}

// A crash mid-save is a real process exit inside the save; the parent then checks the files.
TEST_F(PlayerProfileTest, ACrashDuringASaveLeavesTheOldOrTheNewFileWhole) {
    PlayerData old;
    old.SoftCurrency = 10;
    WriteBytes(File(), Profile::PlayerDataFormat::Write(old));
    const std::vector<std::uint8_t> oldBytes = ReadBytes(File());

    // Both steps come before the rename, when the new data exists only in a temporary file, so the
    // player's file must still hold the old bytes.
    for (const Step crashAt : {Step::TemporaryWritten, Step::TemporarySynced}) {
        // The block runs in a child process, so its Init, currency and hook leave this process
        // untouched; only the files on disk are shared. Exit code 3 proves that the hook was
        // reached.
        EXPECT_EXIT(
            {
                PlayerProfile::Init();
                PlayerProfile::SetSoftCurrency(20);
                Profile::SaveFile::SetStepHookForTests([crashAt](Step step) {
                    // _exit skips destructors and stream flushing, so nothing gets tidied up on
                    // the way out, as in a real crash.
                    if (step == crashAt) {
                        ::_exit(3);
                    }
                });
                PlayerProfile::SaveData();
            },
            testing::ExitedWithCode(3), "");
        EXPECT_EQ(ReadBytes(File()), oldBytes);
    }

    EXPECT_EXIT(
        {
            PlayerProfile::Init();
            PlayerProfile::SetSoftCurrency(20);
            Profile::SaveFile::SetStepHookForTests([](Step step) {
                // After the rename the new file is in place, so a crash here must lose nothing.
                if (step == Step::Renamed) {
                    ::_exit(3);
                }
            });
            PlayerProfile::SaveData();
        },
        testing::ExitedWithCode(3), "");
    // The first load in this process. It finds 20, the value the last child set, and no warning
    // means the file was read whole.
    PlayerProfile::Init();
    EXPECT_EQ(PlayerProfile::SoftCurrency(), 20);
    EXPECT_TRUE(Warnings().empty());
    // Temporaries of the crashed saves are swept at load.
    for (const auto& entry : fs::directory_iterator(_root / "Data")) {
        // Just one name is accepted, so a kept .bad file would fail here too.
        EXPECT_EQ(entry.path().filename(), "PlayerData.dat");
    }
}

TEST_F(PlayerProfileTest, StartupHookLoadsTheProfileBeforeTheFirstScene) {
    Engine::Startup::ResetRun();
    // The test does not call Init itself: Install registers the load and Run sets it off.
    PlayerProfile::Install();
    Engine::Startup::Run(Engine::Startup::When::BeforeFirstScene);
    EXPECT_TRUE(PlayerProfile::IsFirstLaunch());
    EXPECT_EQ(PlayerProfile::Version(), 1);
}

} // namespace
