/*
 * Checks when routines start, resume and stop by stepping the world by hand and comparing what
 * they leave behind. A routine runs to its first wait inside StartRoutine, and World::Step drives
 * the later resumes. Routines write marks to the shared trace or bump a counter owned by the test.
 * The fixture rebuilds the world before each test, so the frame numbers in the marks count that
 * test's own steps.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Engine;

namespace {

std::vector<std::string> g_trace;

// Taking the mark by value stores it in the coroutine frame; a reference to the caller's temporary
// would dangle after the first wait.
Routine WaitThenMark(float seconds, std::string mark) {
    g_trace.push_back(mark + ":begin");
    co_await WaitForSeconds(seconds);
    g_trace.push_back(mark + ":end@" + std::to_string(Time::FrameCount()));
}

// Has no end of its own, so only stopping it ends it. The count rises before the wait, which means
// that starting it already counts 1.
Routine EveryFrame(int* counter) {
    for (;;) {
        ++*counter;
        co_await NextFrame();
    }
}

Routine Child() {
    g_trace.push_back("child:begin");
    co_await NextFrame();
    g_trace.push_back("child:end");
}

Routine Parent() {
    g_trace.push_back("parent:begin");
    co_await Child();
    g_trace.push_back("parent:after");
}

Routine StartsAnotherNextFrame(Component* host) {
    co_await NextFrame();
    host->StartRoutine(WaitThenMark(0.0f, "b"));
}

// Stopping does not cut the running body short: it goes on to the next co_await, and that is where
// Child must not be started.
Routine StopsItsOwnerThenAwaits(Component* host) {
    co_await NextFrame();
    host->StopAllRoutines();
    co_await Child();
    g_trace.push_back("after-stop");
}

Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("routine failed");
}

class RoutineTest : public testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        // The trace is a global, so marks from an earlier test would otherwise show up in this
        // one.
        g_trace.clear();
        scene = SceneManager::CreateScene("R");
        owner = GameObject::Create("owner", scene);
        host = owner->AddComponent<Component>();
    }
    void TearDown() override { World::Reset(); }
    Scene* scene;
    GameObject* owner;
    Component* host;
};

} // namespace

TEST_F(RoutineTest, RunsAtOnceThenResumesAfterItsGameTime) {
    host->StartRoutine(WaitThenMark(0.1f, "a"));
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a:begin"}));
    for (int i = 0; i < 10; ++i) {
        World::Step(0.025f);
    }
    // 0.1 s of 0.025 s frames is reached on the 4th frame.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a:begin", "a:end@4"}));
}

TEST_F(RoutineTest, GameTimeWaitFollowsTimeScaleAndRealtimeWaitDoesNot) {
    Time::SetTimeScale(0.5f);
    host->StartRoutine(WaitThenMark(0.1f, "game"));
    // The lambda captures nothing because captures live in the lambda object, a temporary that is
    // gone before the coroutine resumes.
    host->StartRoutine([]() -> Routine {
        co_await WaitForSecondsRealtime(0.1f);
        g_trace.push_back("real@" + std::to_string(Time::FrameCount()));
    }());
    for (int i = 0; i < 10; ++i) {
        World::Step(0.025f);
    }
    // At scale 0.5 a 0.025 s step adds 0.0125 s of game time, so 0.1 s takes 8 frames; the
    // realtime wait takes 0.1 / 0.025 = 4.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"game:begin", "real@4", "game:end@8"}));
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrameAndStopsWithItsOwner) {
    int counter = 0;
    host->StartRoutine(EveryFrame(&counter));
    EXPECT_EQ(counter, 1);
    World::Step(0.016f);
    World::Step(0.016f);
    // One count from the start itself and one from each of the two steps.
    EXPECT_EQ(counter, 3);
    owner->SetActive(false); // deactivation stops the object's routines
    World::Step(0.016f);
    EXPECT_EQ(counter, 3);
    owner->SetActive(true);
    // Activating the owner again does not bring the stopped routine back.
    EXPECT_EQ(Routines::Count(), 0);
}

TEST_F(RoutineTest, StoppedByHandleAndRefusedOnInactiveObject) {
    int counter = 0;
    RoutineHandle h = host->StartRoutine(EveryFrame(&counter));
    EXPECT_TRUE(Routines::IsRunning(h));
    host->StopRoutine(h);
    World::Step(0.016f);
    // The single count comes from the start; the step after the stop adds nothing.
    EXPECT_EQ(counter, 1);
    owner->SetActive(false);
    RoutineHandle refused = host->StartRoutine(EveryFrame(&counter));
    EXPECT_TRUE(refused.IsNone());
    EXPECT_TRUE(TestLog::Capture().Contains(LogLevel::Warning, "Routine couldn't be started"));
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
    int counter = 0;
    host->StartRoutine(EveryFrame(&counter));
    GameObject::Destroy(owner);
    World::Step(0.016f);
    World::Step(0.016f);
    EXPECT_EQ(Routines::Count(), 0);
    // One count at the start and at most one more: the test leaves open whether a last resume
    // happens before the destruction takes effect.
    EXPECT_LE(counter, 2);
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesAfterItEnds) {
    host->StartRoutine(Parent());
    EXPECT_EQ(g_trace, (std::vector<std::string>{"parent:begin", "child:begin"}));
    World::Step(0.016f);
    World::Step(0.016f);
    // The parent goes on only after the child's last mark. Two steps are run, so the test does not
    // fix the frame in which the parent resumes.
    EXPECT_EQ(g_trace,
              (std::vector<std::string>{"parent:begin", "child:begin", "child:end", "parent:after"}));
}

// The new routine lands in the slot the finished one left, behind the running one: still not
// resumed by the pass that started it.
TEST_F(RoutineTest, StartedDuringAPassIsFirstResumedByTheNext) {
    host->StartRoutine(StartsAnotherNextFrame(host));
    host->StartRoutine([]() -> Routine { co_return; }());
    World::Step(0.016f);
    World::Step(0.016f);
    // Step 1 starts "b" from inside the pass. Its wait of zero seconds still ends only in step 2.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"b:begin", "b:end@2"}));
}

TEST_F(RoutineTest, StoppedDuringItsOwnResumeStartsNothingMore) {
    host->StartRoutine(StopsItsOwnerThenAwaits(host));
    World::Step(0.016f);
    World::Step(0.016f);
    // Neither "child:begin" nor "after-stop" was written, so the await started no child and the
    // body never went on.
    EXPECT_TRUE(g_trace.empty());
    EXPECT_EQ(Routines::Count(), 0);
}

TEST_F(RoutineTest, FixedStepAndEndOfFrameWaits) {
    host->StartRoutine([]() -> Routine {
        co_await WaitForFixedUpdate();
        // The flag prints as 1 when true, so "fixed:1" shows that the resume happened inside a
        // fixed step; "end" then follows within the same World::Step.
        g_trace.push_back("fixed:" + std::to_string(Time::InFixedStep()));
        co_await WaitForEndOfFrame();
        g_trace.push_back("end");
    }());
    World::Step(0.02f);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"fixed:1", "end"}));
}

TEST_F(RoutineTest, ThrowingRoutineIsLoggedAndEnds) {
    host->StartRoutine(Throws());
    World::Step(0.016f);
    const auto errors = TestLog::TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(errors[0].rfind("[Routine] Unhandled ex:: routine failed", 0), 0u);
    EXPECT_EQ(Routines::Count(), 0);
}
