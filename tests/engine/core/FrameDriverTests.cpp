/*
 * Steps a frame driver by hand and checks the order of the phases, how frame time is cut into
 * fixed steps, and when a newly started routine first runs. The dispatcher and the clock are
 * shared by the whole process, so the fixture resets both before and after each test.
 */
#include "engine/core/Phases.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

class FrameDriverTest : public testing::Test {
protected:
    void SetUp() override {
        Engine::MainThreadDispatcher::Reset();
        Engine::Time::Reset();
    }
    void TearDown() override {
        Engine::MainThreadDispatcher::Reset();
        Engine::Time::Reset();
    }
};

TEST_F(FrameDriverTest, RunsFixedStepsThenUpdateThenLate) {
    std::vector<std::string> order;
    using Engine::MainThreadDispatcher::StartEndless;
    // Started in the reverse of the expected order, so the result can come only from the phases.
    StartEndless(Engine::Phase::Late, [&] { order.push_back("late"); });
    StartEndless(Engine::Phase::Update, [&] { order.push_back("update"); });
    StartEndless(Engine::Phase::FixedStep, [&] {
        order.push_back("fixed");
        EXPECT_FLOAT_EQ(Engine::Time::DeltaTime(), 0.02f);
    });
    Engine::FrameDriver driver;
    EXPECT_EQ(driver.Step(0.05f), 2); // 0.05 s holds two 0.02 s steps, 0.01 s carries over
    EXPECT_EQ(order, (std::vector<std::string>{"fixed", "fixed", "update", "late"}));
    // The 0.01 s carried over plus this 0.01 s makes one more 0.02 s step.
    EXPECT_EQ(driver.Step(0.01f), 1);
}

TEST_F(FrameDriverTest, FrameDeltaIsCappedAndScaled) {
    Engine::Time::SetMaximumDeltaTime(0.1f);
    Engine::Time::SetTimeScale(0.5f);
    Engine::FrameDriver driver;
    // The cap comes before the scale: 1.0 becomes 0.1, then 0.1 * 0.5 = 0.05. Scaling first would
    // give 0.5, capped to 0.1.
    driver.Step(1.0f);
    EXPECT_FLOAT_EQ(Engine::Time::UnscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Engine::Time::DeltaTime(), 0.05f);
    EXPECT_EQ(Engine::Time::FrameCount(), 1);
}

TEST_F(FrameDriverTest, RoutineStartedDuringAPhaseRunsFromTheNext) {
    int inner = 0;
    bool started = false;
    // The flag lets the inner routine start only once, so the count shows its first run.
    Engine::MainThreadDispatcher::StartEndless(Engine::Phase::Update, [&] {
        if (!started) {
            started = true;
            Engine::MainThreadDispatcher::StartEndless(Engine::Phase::Update, [&] { ++inner; });
        }
    });
    Engine::FrameDriver driver;
    driver.Step(0.016f);
    EXPECT_EQ(inner, 0);
    driver.Step(0.016f);
    EXPECT_EQ(inner, 1);
}
