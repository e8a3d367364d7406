#include "engine/core/Phases.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

class FramePhaseTest : public testing::Test {
protected:
    void SetUp() override { Engine::World::Reset(); }
    void TearDown() override { Engine::World::Reset(); }
};

TEST_F(FramePhaseTest, RunsFixedStepsThenUpdateThenLate) {
    std::vector<std::string> order;
    using Engine::MainThreadDispatcher::StartEndless;
    StartEndless(Engine::Phase::Late, [&] { order.push_back("late"); });
    StartEndless(Engine::Phase::Update, [&] { order.push_back("update"); });
    StartEndless(Engine::Phase::FixedStep, [&] {
        order.push_back("fixed");
        EXPECT_FLOAT_EQ(Engine::Time::DeltaTime(), 0.02f);
    });
    Engine::World::Step(0.05f); // 0.05 s holds two 0.02 s steps, 0.01 s carries over
    EXPECT_EQ(order, (std::vector<std::string>{"fixed", "fixed", "update", "late"}));
    order.clear();
    Engine::World::Step(0.01f);
    EXPECT_EQ(order, (std::vector<std::string>{"fixed", "update", "late"}));
}

TEST_F(FramePhaseTest, FrameDeltaIsCappedAndScaled) {
    Engine::Time::SetMaximumDeltaTime(0.1f);
    Engine::Time::SetTimeScale(0.5f);
    Engine::World::Step(1.0f);
    EXPECT_FLOAT_EQ(Engine::Time::UnscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Engine::Time::DeltaTime(), 0.05f);
    EXPECT_EQ(Engine::Time::FrameCount(), 1);
}

TEST_F(FramePhaseTest, RoutineStartedDuringAPhaseRunsFromTheNext) {
    int inner = 0;
    bool started = false;
    Engine::MainThreadDispatcher::StartEndless(Engine::Phase::Update, [&] {
        if (!started) {
            started = true;
            Engine::MainThreadDispatcher::StartEndless(Engine::Phase::Update, [&] { ++inner; });
        }
    });
    Engine::World::Step(0.016f);
    EXPECT_EQ(inner, 0);
    Engine::World::Step(0.016f);
    EXPECT_EQ(inner, 1);
}
