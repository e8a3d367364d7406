/*
 * Checks how command-line arguments become launch options, how long a frame is said to last, and
 * how long to sleep between frames. Parsing either fills Options or sets an error that names the
 * option at fault. The clock and the pacer are tested apart from the parser, and the pacer is
 * handed its times, so its test needs no real waiting.
 */
#include "engine/platform/FrameClock.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/LaunchOptions.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace Engine::Platform;

namespace {
// Takes a vector so that tests can pass a braced list. The views point at string literals, which
// outlive the call.
LaunchOptionsResult Parse(std::vector<std::string_view> args) {
    return ParseLaunchOptions(args);
}
} // namespace

TEST(LaunchOptions, ModesScreenshotsAndTheRestForTheApp) {
    const LaunchOptionsResult plain = Parse({});
    ASSERT_TRUE(plain.Ok());
    EXPECT_EQ(plain.Options.Mode, DisplayMode::Windowed);
    // Without --frames or --screenshot there is no last frame, however high the count gets.
    EXPECT_FALSE(plain.Options.IsLastFrame(100000));

    const LaunchOptionsResult shot = Parse({"--offscreen", "--seed", "7", "--screenshot", "out.png",
                                            "--frames", "30", "--data-dir", "/tmp/x", "--autoplay"});
    ASSERT_TRUE(shot.Ok()) << shot.Error;
    EXPECT_EQ(shot.Options.Mode, DisplayMode::Offscreen);
    EXPECT_EQ(shot.Options.ScreenshotPath, "out.png");
    // Frames are counted from 1, so with --frames 30 the thirtieth is the last.
    EXPECT_FALSE(shot.Options.IsLastFrame(29));
    EXPECT_TRUE(shot.Options.IsLastFrame(30));
    EXPECT_EQ(shot.Options.DataDir, "/tmp/x");
    // Arguments the parser doesn't know are kept for the app in their order, with the 7 still
    // right after --seed although options between them and --autoplay were taken out.
    EXPECT_EQ(shot.Options.Rest, (std::vector<std::string>{"--seed", "7", "--autoplay"}));

    const LaunchOptionsResult oneFrame = Parse({"--screenshot", "a.png"});
    ASSERT_TRUE(oneFrame.Ok());
    // A screenshot without a frame count runs for one frame.
    EXPECT_EQ(oneFrame.Options.Frames, 1);

    const LaunchOptionsResult capped = Parse({"--fps", "30"});
    ASSERT_TRUE(capped.Ok());
    EXPECT_EQ(capped.Options.Fps, 30);

    const LaunchOptionsResult tall = Parse({"--size", "540x1170"});
    ASSERT_TRUE(tall.Ok()) << tall.Error;
    EXPECT_EQ(tall.Options.Width, 540);
    EXPECT_EQ(tall.Options.Height, 1170);
}

TEST(LaunchOptions, FixedDeltaInEveryModeWhenGivenAndForHeadlessRunsAndScreenshots) {
    struct Case {
        std::vector<std::string_view> Args;
        float Delta; // 0: wall-clock frames
    };
    const float sixtieth = LaunchOptions::DefaultFixedDelta;
    // A given --delta wins in each mode. Without it, headless runs and screenshots get the default
    // step, while an offscreen window alone still follows the wall clock.
    const std::vector<Case> cases = {
        {{}, 0.0f},
        {{"--offscreen"}, 0.0f},
        {{"--headless"}, sixtieth},
        {{"--offscreen", "--screenshot", "a.png"}, sixtieth},
        {{"--screenshot", "a.png"}, sixtieth},
        {{"--delta", "0.05"}, 0.05f},
        {{"--offscreen", "--delta", "0.05"}, 0.05f},
        {{"--headless", "--delta", "0.02"}, 0.02f},
        {{"--offscreen", "--screenshot", "a.png", "--delta", "0.1"}, 0.1f},
    };
    for (const Case& c : cases) {
        const LaunchOptionsResult r = Parse(c.Args);
        ASSERT_TRUE(r.Ok()) << r.Error;
        EXPECT_FLOAT_EQ(r.Options.FixedFrameDelta(), c.Delta) << c.Args.size() << " arguments";
    }
}

TEST(LaunchOptions, BadValuesAreRefusedWithTheOptionNamed) {
    // A missing value, a value of the wrong form, one out of range, and a pair that can't go
    // together. In "--screenshot --frames" the second option must not be taken as the file name.
    const std::vector<std::vector<std::string_view>> bad = {
        {"--frames"},        {"--frames", "0"},
        {"--frames", "ten"}, {"--frames", "5x"},
        {"--screenshot"},    {"--screenshot", "--frames"},
        {"--delta", "0"},    {"--delta", "nan"},
        {"--data-dir"},      {"--headless", "--screenshot", "a.png"},
        {"--fps"},           {"--fps", "0"},
        {"--fps", "60.5"},   {"--fps", "5000"},
        {"--size"},          {"--size", "540"},
        {"--size", "540x"},  {"--size", "x960"},
        {"--size", "10x10"}, {"--size", "540x960x2"},
    };
    for (const auto& args : bad) {
        const LaunchOptionsResult r = Parse(args);
        EXPECT_FALSE(r.Ok()) << args[0];
        // The error should name the first argument, except in the headless case: there --headless
        // is fine by itself and --screenshot is what can't be combined with it.
        EXPECT_NE(r.Error.find(args.back() == "a.png" ? "--screenshot" : args[0]), std::string::npos)
            << r.Error;
    }
}

TEST(FrameClock, FixedIsExactAndRealTimeMoves) {
    FrameClock fixed = FrameClock::Fixed(0.02f);
    EXPECT_EQ(fixed.Tick(), 0.02f);
    EXPECT_EQ(fixed.Tick(), 0.02f);
    FrameClock real = FrameClock::RealTime();
    // The first tick has no earlier one to measure from, so it reports 0 and not the time since
    // some other start.
    EXPECT_EQ(real.Tick(), 0.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // A little under the 5 ms slept, to leave room for rounding. There is no upper bound, since a
    // busy machine may wake the thread much later.
    EXPECT_GT(real.Tick(), 0.004f);
}

TEST(FramePacer, SleepsWhatIsLeftOfEachFrameAndNeverBurstsAfterAStall) {
    using Ms = std::chrono::milliseconds;
    FramePacer pacer(50.0); // 20 ms frames
    // An arbitrary start: the pacer is told the time on each call, so the steps are exact and
    // nothing sleeps.
    const FramePacer::Clock::time_point t0{};
    struct Step {
        int At;    // ms: when a frame ends
        int Sleep; // ms the pacer asks for
    };
    // After the frame at 50 the next is due at 80, so the one at 200 is 120 ms late. If the old
    // schedule were kept, the frame at 201 would be overdue as well and get no sleep instead of 19
    // ms.
    const std::vector<Step> steps = {
        {0, 0},    // the first frame sets the schedule: the next is due at 20
        {5, 15},   // a quick frame sleeps up to 20; the next is due at 40
        {43, 0},   // 3 ms late: no sleep, and the next stays due at 60
        {50, 10},  // so the rate holds on average
        {200, 0},  // a stall: the schedule starts again from now (next due at 220)
        {201, 19}, // not a burst of unslept frames
    };
    for (const Step& s : steps) {
        EXPECT_EQ(pacer.Remainder(t0 + Ms(s.At)), Ms(s.Sleep)) << "frame ending at " << s.At << " ms";
    }
    // A rate of 0 means no cap, so there is nothing to wait for even between frames 1 ms apart.
    FramePacer uncapped(0.0);
    EXPECT_FALSE(uncapped.Caps());
    EXPECT_EQ(uncapped.Remainder(t0), FramePacer::Clock::duration::zero());
    EXPECT_EQ(uncapped.Remainder(t0 + Ms(1)), FramePacer::Clock::duration::zero());
}

TEST(FramePacer, TheCapIsTheAskedRateElseTheDisplaysElseSixty) {
    // Zero stands for a rate that is not known or not asked for. A given rate wins even when the
    // display is faster.
    EXPECT_EQ(ChooseFrameRate(30, 144), 30);
    EXPECT_EQ(ChooseFrameRate(0, 144), 144);
    EXPECT_EQ(ChooseFrameRate(0, 0), 60);
}
