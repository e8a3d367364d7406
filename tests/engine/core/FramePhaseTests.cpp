/*
 * Drives the engine one frame at a time through World::Step and checks what runs, in which order
 * and how often. Callbacks come in two kinds, endless routines bound to a phase and hooks bound to
 * a frame stage, and both stay installed while their Subscription or DisposableGroup holds them.
 * Most tests append names to a vector or bump counters inside the callbacks, then compare after
 * the step. The fixture resets the world around each test, so carried-over time and frame counts
 * start fresh.
 */
#include "engine/core/FrameStage.h"
#include "engine/core/Phases.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using Engine::FrameStage;
using Engine::Phase;
using Engine::World;
using Engine::MainThreadDispatcher::StartEndless;

namespace {

// Suspends at the wait before the first push, so starting it records nothing; after that it adds
// one entry per frame. The vector is held by pointer and must outlive the last resume.
Engine::Routine RecordEndsOfFrames(std::vector<std::string>* order) {
    for (;;) {
        co_await Engine::WaitForEndOfFrame();
        order->push_back("end-of-frame routine");
    }
}

} // namespace

class FramePhaseTest : public testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }
};

// The routines are registered in reverse, Late first, so the expected order can only come from the
// phases themselves.
TEST_F(FramePhaseTest, RunsFixedStepsThenUpdateThenLate) {
    std::vector<std::string> order;
    Engine::DisposableGroup routines;
    routines.Own(StartEndless(Phase::Late, [&] { order.push_back("late"); }));
    routines.Own(StartEndless(Phase::Update, [&] { order.push_back("update"); }));
    routines.Own(StartEndless(Phase::FixedStep, [&] {
        order.push_back("fixed");
        // Inside a fixed step DeltaTime is the step length, 0.02, and not the 0.05 passed to the
        // frame.
        EXPECT_FLOAT_EQ(Engine::Time::DeltaTime(), 0.02f);
    }));
    World::Step(0.05f); // 0.05 s holds two 0.02 s steps, 0.01 s carries over
    EXPECT_EQ(order, (std::vector<std::string>{"fixed", "fixed", "update", "late"}));
    order.clear();
    // The 0.01 s left over plus this 0.01 s makes one full 0.02 s step, hence a single "fixed"
    // entry.
    World::Step(0.01f);
    EXPECT_EQ(order, (std::vector<std::string>{"fixed", "update", "late"}));
}

TEST_F(FramePhaseTest, FrameDeltaIsCappedAndScaled) {
    Engine::Time::SetMaximumDeltaTime(0.1f);
    Engine::Time::SetTimeScale(0.5f);
    // The cap applies before the scale: 1.0 is cut to 0.1, then halved to 0.05. Scaling first
    // would give 0.5, cut to 0.1.
    World::Step(1.0f);
    EXPECT_FLOAT_EQ(Engine::Time::UnscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Engine::Time::DeltaTime(), 0.05f);
    EXPECT_EQ(Engine::Time::FrameCount(), 1);
}

TEST_F(FramePhaseTest, StagesRunInTheirOwnOrderWhateverTheInstallOrder) {
    std::vector<std::string> order;
    // Declared after the vector, so it is destroyed first and ends the callbacks while the vector
    // they refer to still exists.
    Engine::DisposableGroup owner;
    // Installed last stage first: only the stage decides when a hook runs.
    for (int i = static_cast<int>(FrameStage::Count) - 1; i >= 0; --i) {
        const auto stage = static_cast<FrameStage>(i);
        owner.Own(
            World::AddFrameHook(stage, [&order, stage] { order.push_back(Engine::FrameStageName(stage)); }));
    }
    owner.Own(StartEndless(Phase::FixedStep, [&] { order.push_back("fixed"); }));
    owner.Own(StartEndless(Phase::Late, [&] { order.push_back("late"); }));
    Engine::Routines::Start(RecordEndsOfFrames(&order), Engine::ObjectId{});
    // Two 0.02 s steps fit, so the fixed routine, PhysicsStep and Navigation repeat as a group,
    // while the later stages run once. The end-of-frame routine resumes between Overlay and Audio.
    World::Step(0.04f);
    EXPECT_EQ(order, (std::vector<std::string>{"fixed", "PhysicsStep", "Navigation", "fixed", "PhysicsStep",
                                               "Navigation", "late", "Tweens", "BeforeAnimation", "Animation",
                                               "AfterAnimation", "Render3D", "Canvas", "Overlay",
                                               "end-of-frame routine", "Audio"}));
}

TEST_F(FramePhaseTest, AHookRunsUntilItsOwnerEndsIt) {
    int calls = 0;
    Engine::Subscription hook = World::AddFrameHook(FrameStage::Tweens, [&] { ++calls; });
    World::Step(0.016f);
    World::Reset(); // a reset clears the world, not the services installed into it
    World::Step(0.016f);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(World::HasFrameHook(FrameStage::Tweens));
    { Engine::Subscription moved = std::move(hook); }
    // The moved-to subscription died with its scope and took the hook along, so the count stays at
    // 2.
    World::Step(0.016f);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(World::HasFrameHook(FrameStage::Tweens));
    // The stage is free again.
    Engine::Subscription next = World::AddFrameHook(FrameStage::Tweens, [&] { calls += 10; });
    // Adding 10 tells the hooks apart: 2 + 10 = 12, whereas an old hook still running would make
    // it 13.
    World::Step(0.016f);
    EXPECT_EQ(calls, 12);
}

TEST_F(FramePhaseTest, AHookMayEndItselfAndHandItsStageOverWhileItRuns) {
    std::vector<std::string> order;
    Engine::Subscription replacement;
    Engine::Subscription first = World::AddFrameHook(FrameStage::Render3D, [&] {
        order.push_back("first");
        // Disposing frees the stage, which lets the next line install a hook there. The closure
        // must survive until it returns, because it still uses its captures afterwards.
        first.Dispose();
        replacement = World::AddFrameHook(FrameStage::Render3D, [&] { order.push_back("second"); });
        order.push_back("first still running");
    });
    World::Step(0.016f);
    // The replacement first runs in this second frame. Had it also run in the frame that installed
    // it, "second" would appear twice.
    World::Step(0.016f);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "first still running", "second"}));
}

TEST_F(FramePhaseTest, ASecondHookInAStageIsRefused) {
    int first = 0;
    int second = 0;
    Engine::Subscription a = World::AddFrameHook(FrameStage::Canvas, [&] { ++first; });
    Engine::Subscription b;
    // With debug asserts the statement dies in a child process, so b is never assigned here. In a
    // release build it runs in place and must yield an inactive subscription. The checks below
    // hold either way.
    EXPECT_DEBUG_DEATH(b = World::AddFrameHook(FrameStage::Canvas, [&] { ++second; }),
                       "one hook per frame stage");
    TestLog::TakeErrors(); // "the Canvas stage has a hook already" when asserts are off
    EXPECT_FALSE(b.IsActive());
    World::Step(0.016f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(FramePhaseTest, RoutineStartedDuringAPhaseRunsFromTheNext) {
    int inner = 0;
    Engine::Subscription outer;
    Engine::Subscription started;
    outer = StartEndless(Phase::Update, [&] {
        // Without this guard the outer routine would start a new inner one in every frame,
        // replacing the last.
        if (!started.IsActive()) {
            started = StartEndless(Phase::Update, [&] { ++inner; });
        }
    });
    World::Step(0.016f);
    EXPECT_EQ(inner, 0);
    World::Step(0.016f);
    EXPECT_EQ(inner, 1);
}

TEST_F(FramePhaseTest, RoutinesEndWithTheirSubscriptionEvenMidPhase) {
    std::vector<std::string> order;
    // Declared ahead of the first routine because that lambda captures it by reference; it is
    // filled in below, before any step runs.
    Engine::Subscription second;
    Engine::Subscription first = StartEndless(Phase::Update, [&] {
        order.push_back("first");
        second.Dispose(); // ends a routine later in the same phase
    });
    second = StartEndless(Phase::Update, [&] { order.push_back("second"); });
    Engine::Subscription third = StartEndless(Phase::Update, [&] { order.push_back("third"); });
    World::Step(0.016f);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(Engine::MainThreadDispatcher::RoutineCount(Phase::Update), 2);
    World::Reset(); // routines belong to their owners, not to the world
    EXPECT_EQ(Engine::MainThreadDispatcher::RoutineCount(Phase::Update), 2);
    // Assigning an empty subscription ends the routine just as Dispose does, which brings the
    // count from 2 to 0 together with the next line.
    first = {};
    third.Dispose();
    EXPECT_EQ(Engine::MainThreadDispatcher::RoutineCount(Phase::Update), 0);
    order.clear();
    World::Step(0.016f);
    EXPECT_TRUE(order.empty());
}
