/*
 * Checks that the screen size is kept in static fields which Init fills once and PollInRuntime
 * keeps up to date from a frame routine. The fixture zeroes those fields before a test, since
 * values from an earlier test would otherwise still be there, and begins in portrait at 540 by
 * 960.
 */
#include "game/ui/ResolutionDetector.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

using Engine::Platform::Screen::SetSize;
using UI::ResolutionDetector;

class ResolutionDetectorTest : public testing::Test {
protected:
    void SetUp() override {
        TestHarness::ResetWorld();
        ResolutionDetector::ScreenWidth = 0;
        ResolutionDetector::ScreenHeight = 0;
        ResolutionDetector::SafeArea = {};
        SetSize(540, 960);
    }
    void TearDown() override { TestHarness::ResetWorld(); }
};

TEST_F(ResolutionDetectorTest, InitCapturesOnceAndKeepsTheValues) {
    EXPECT_EQ(ResolutionDetector::ScreenWidth, 0);
    ResolutionDetector::Init();
    EXPECT_EQ(ResolutionDetector::ScreenWidth, 540);
    EXPECT_EQ(ResolutionDetector::ScreenHeight, 960);
    EXPECT_FLOAT_EQ(ResolutionDetector::SafeArea.Height, 960.0f);
    SetSize(960, 540); // the device turns
    TestHarness::Step(3);
    EXPECT_EQ(ResolutionDetector::ScreenWidth, 540);
}

TEST_F(ResolutionDetectorTest, PollingFollowsARotationOnTheNextFrame) {
    ResolutionDetector::Init();
    ResolutionDetector::PollInRuntime();
    ResolutionDetector::PollInRuntime(); // a second poller writes the same values
    SetSize(960, 540);
    // The poller writes on a frame, so the old width is still there right after SetSize.
    EXPECT_EQ(ResolutionDetector::ScreenWidth, 540);
    TestHarness::Step(1);
    EXPECT_EQ(ResolutionDetector::ScreenWidth, 960);
    EXPECT_EQ(ResolutionDetector::ScreenHeight, 540);
    EXPECT_FLOAT_EQ(ResolutionDetector::SafeArea.Width, 960.0f);
    // Init starts no routine, while both PollInRuntime calls start one of their own.
    EXPECT_EQ(Engine::Routines::Count(), 2);
}
