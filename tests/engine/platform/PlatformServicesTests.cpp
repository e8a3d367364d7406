/*
 * Checks the small services around the game: opening links, the app's identifier and data folder,
 * the screen's size and safe area, and haptics. They keep their state in process-wide places, so
 * the tests put back or overwrite what they changed. Real effects are avoided or kept small: links
 * go to a recording function, and folders are made under temporary paths that are removed at the
 * end.
 */
#include "engine/core/Application.h"
#include "engine/platform/AppIdentity.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Rumble.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Url.h"
#include "tests/support/TempPath.h"
#include "tests/support/TestLog.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::Platform;

namespace {
// Global because the opener is a plain function with no object to keep its calls in. The test
// empties it first.
std::vector<std::string> g_opened;
bool RecordOpen(const char* url) {
    g_opened.emplace_back(url);
    // Reports success, so a result of Opened means that the link got this far.
    return true;
}
} // namespace

TEST(OpenUrl, OnlyMarketAndHttpsReachTheSystem) {
    g_opened.clear();
    SetUrlOpener(&RecordOpen);
    struct Case {
        const char* Url;
        OpenUrlResult Expected;
    };
    // The scheme is matched without regard to case, but a leading space is not trimmed away, so
    // that link is refused.
    const Case cases[] = {
        {"market://details?id=com.soulhands.game", OpenUrlResult::Opened},
        {"https://example.org/privacy", OpenUrlResult::Opened},
        {"HTTPS://example.org", OpenUrlResult::Opened},
        {"http://example.org", OpenUrlResult::Refused},
        {"file:///etc/passwd", OpenUrlResult::Refused},
        {"javascript:alert(1)", OpenUrlResult::Refused},
        {"/usr/bin/xterm", OpenUrlResult::Refused},
        {"", OpenUrlResult::Refused},
        {" https://example.org", OpenUrlResult::Refused},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OpenUrl(c.Url), c.Expected) << c.Url;
    }
    // The whole list is compared, which proves that no refused link reached the opener and that
    // accepted ones arrive unchanged, capitals included.
    EXPECT_EQ(g_opened, (std::vector<std::string>{"market://details?id=com.soulhands.game",
                                                  "https://example.org/privacy", "HTTPS://example.org"}));
    EXPECT_TRUE(TestLog::Capture().Contains(LogLevel::Warning, "refused 'file:///etc/passwd'"));
    SetUrlOpener(nullptr);
}

TEST(AppIdentity, IdentifierIsCheckedBeforeItIsSet) {
    const std::string before = Application::Identifier();
    EXPECT_TRUE(ApplyIdentifier("com.example.Game_2"));
    EXPECT_EQ(Application::Identifier(), "com.example.Game_2");
    for (const char* bad : {"", "com.example game", "com/example", "com.example;rm", "ünicode"}) {
        EXPECT_FALSE(IsValidIdentifier(bad)) << bad;
        EXPECT_FALSE(ApplyIdentifier(bad));
    }
    EXPECT_EQ(Application::Identifier(), "com.example.Game_2");
    // Five names were each turned down by both calls, yet there are five errors: one for each
    // name, not one for each call.
    EXPECT_EQ(TestLog::TakeErrors().size(), 5u);
    Application::SetIdentifier(before);
}

TEST(AppIdentity, DataPathOverrideIsCreatedAndUsed) {
    // Neither the folder nor its parent exists once the next line has run, so the override has to
    // create both levels.
    const auto dir = Testing::ProcessTempPath("platform_data_path_test") / "nested";
    std::filesystem::remove_all(dir.parent_path());
    const Engine::Result<std::string> r = ResolveDataPath("Org", "Game", dir.string());
    ASSERT_TRUE(r.Ok()) << r.Error();
    // The path ends in a slash even though the override has none, so a file name can be appended
    // directly.
    EXPECT_EQ(r.Value(), dir.string() + "/");
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_EQ(Application::PersistentDataPath(), r.Value());

    // A path under a file can't be a directory: an error, and the old path stays.
    const auto file = dir / "file";
    {
        std::FILE* f = std::fopen(file.string().c_str(), "w");
        std::fclose(f);
    }
    const Engine::Result<std::string> bad = ResolveDataPath("Org", "Game", (file / "sub").string());
    EXPECT_FALSE(bad.Ok());
    EXPECT_EQ(Application::PersistentDataPath(), r.Value());
    std::filesystem::remove_all(dir.parent_path());
}

TEST(AppIdentity, PreferencePathComesFromSdl) {
    const auto home = Testing::ProcessTempPath("platform_pref_home");
    // On Linux, SDL builds the preference path from this variable, which keeps the test out of the
    // user's real data folder.
    setenv("XDG_DATA_HOME", home.string().c_str(), 1);
    const Engine::Result<std::string> r = ResolveDataPath("SoulOrg", "SoulGame");
    // Cleared before the checks, because a failed ASSERT leaves the test at once and would keep
    // the variable set.
    unsetenv("XDG_DATA_HOME");
    ASSERT_TRUE(r.Ok()) << r.Error();
    EXPECT_EQ(r.Value(), (home / "SoulOrg" / "SoulGame").string() + "/");
    std::filesystem::remove_all(home);
}

TEST(Screen, SafeAreaIsTheWholeScreenOnDesktop) {
    Screen::SetSize(720, 1280);
    EXPECT_EQ(Screen::Width(), 720);
    EXPECT_EQ(Screen::Height(), 1280);
    // After SetSize the safe area covers the full screen until SetSafeArea narrows it.
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 0, 720, 1280}));
    Screen::SetSafeArea({0, 40, 720, 1200});
    EXPECT_EQ(Screen::SafeArea().Y, 40.0f);
    Screen::SetSize(540, 960);
}

TEST(Haptics, WithoutARumbleDevicePulsesAreCounted) {
    // No controller here: the pulse stays a counted no-op.
    EXPECT_FALSE(Rumble::Start());
    // Starts from zero, as other tests in the process may have counted pulses.
    Haptics::ResetCount();
    Haptics::SetDisabled(false);
    Haptics::MediumPulse();
    Haptics::SetDisabled(true);
    Haptics::MediumPulse();
    Haptics::SetDisabled(false);
    // The pulse sent while haptics were disabled isn't counted; the one before it is, even with no
    // device to play it.
    EXPECT_EQ(Haptics::PulseCount(), 1);
    Rumble::Stop();
}
