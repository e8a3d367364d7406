#include "engine/platform/FrameClock.h"
#include "engine/platform/LaunchOptions.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace Engine::Platform;

namespace {
LaunchOptionsResult Parse(std::vector<std::string_view> args) {
    return ParseLaunchOptions(args);
}
} // namespace

TEST(LaunchOptions, ModesScreenshotsAndTheRestForTheApp) {
    const LaunchOptionsResult plain = Parse({});
    ASSERT_TRUE(plain.Ok());
    EXPECT_EQ(plain.Options.Mode, DisplayMode::Windowed);
    EXPECT_FALSE(plain.Options.IsLastFrame(100000));

    const LaunchOptionsResult shot = Parse({"--offscreen", "--seed", "7", "--screenshot", "out.png",
                                            "--frames", "30", "--data-dir", "/tmp/x", "--autoplay"});
    ASSERT_TRUE(shot.Ok()) << shot.Error;
    EXPECT_EQ(shot.Options.Mode, DisplayMode::Offscreen);
    EXPECT_EQ(shot.Options.ScreenshotPath, "out.png");
    EXPECT_FALSE(shot.Options.IsLastFrame(29));
    EXPECT_TRUE(shot.Options.IsLastFrame(30));
    EXPECT_EQ(shot.Options.DataDir, "/tmp/x");
    EXPECT_EQ(shot.Options.Rest, (std::vector<std::string>{"--seed", "7", "--autoplay"}));

    const LaunchOptionsResult oneFrame = Parse({"--screenshot", "a.png"});
    ASSERT_TRUE(oneFrame.Ok());
    EXPECT_EQ(oneFrame.Options.Frames, 1);

    const LaunchOptionsResult headless = Parse({"--headless", "--delta", "0.02"});
    ASSERT_TRUE(headless.Ok());
    EXPECT_FLOAT_EQ(headless.Options.HeadlessDelta, 0.02f);
}

TEST(LaunchOptions, BadValuesAreRefusedWithTheOptionNamed) {
    const std::vector<std::vector<std::string_view>> bad = {
        {"--frames"},        {"--frames", "0"},
        {"--frames", "ten"}, {"--frames", "5x"},
        {"--screenshot"},    {"--screenshot", "--frames"},
        {"--delta", "0"},    {"--delta", "nan"},
        {"--data-dir"},      {"--headless", "--screenshot", "a.png"},
    };
    for (const auto& args : bad) {
        const LaunchOptionsResult r = Parse(args);
        EXPECT_FALSE(r.Ok()) << args[0];
        EXPECT_NE(r.Error.find(args.back() == "a.png" ? "--screenshot" : args[0]), std::string::npos)
            << r.Error;
    }
}

TEST(FrameClock, FixedIsExactAndRealTimeMoves) {
    FrameClock fixed = FrameClock::Fixed(0.02f);
    EXPECT_EQ(fixed.Tick(), 0.02f);
    EXPECT_EQ(fixed.Tick(), 0.02f);
    FrameClock real = FrameClock::RealTime();
    EXPECT_EQ(real.Tick(), 0.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(real.Tick(), 0.004f);
}
