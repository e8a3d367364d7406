/*
 * Checks timed waits in coroutines, then some small lifecycle components and log helpers. A plain
 * component hosts the routines, and the harness advances game time in fixed steps. Callbacks write
 * into local variables of the test by reference, so each such routine has to finish before its
 * test returns.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/Registry.h"
#include "game/utility/C.h"
#include "game/utility/DebugComponents.h"
#include "game/utility/DisableOnCreate.h"
#include "game/utility/Registration.h"
#include "game/utility/RoutineUtils.h"
#include "game/utility/Wait.h"
#include "tests/support/Harness.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using Utility::RoutineUtils::StartWaiting;

class RoutineUtilsTests : public testing::Test {
protected:
    void SetUp() override {
        TestHarness::ResetWorld();
        scene = Engine::SceneManager::CreateScene("Test");
        host = Engine::GameObject::Create("Host", scene)->AddComponent<Engine::Component>();
    }
    void TearDown() override { TestHarness::ResetWorld(); }
    Engine::Scene* scene = nullptr;
    Engine::Component* host = nullptr;
};

TEST_F(RoutineUtilsTests, StartWaitingCallsBackAfterTheTime) {
    bool done = false;
    host->StartRoutine(StartWaiting(0.5f, [&] { done = true; }));
    // The total is 0.45 s here, just short of the wait, and 0.55 s after the second call.
    TestHarness::StepSeconds(0.45f);
    EXPECT_FALSE(done);
    TestHarness::StepSeconds(0.1f);
    EXPECT_TRUE(done);
}

TEST_F(RoutineUtilsTests, StepsReportElapsedOrRemainingTime) {
    std::vector<float> up, down;
    int doneUp = 0, doneDown = 0;
    // Counting up reports 0.4, 0.8 and 1.2: the wait ends with the first step that reaches the
    // full second, so it can run over.
    host->StartRoutine(StartWaiting(
        1.0f, [&] { ++doneUp; }, 0.4f, [&](float t) { up.push_back(t); }, true));
    // Counting down reports what is left of 1.0 after each step: 0.6, 0.2 and -0.2.
    host->StartRoutine(StartWaiting(
        1.0f, [&] { ++doneDown; }, 0.4f, [&](float t) { down.push_back(t); }, false));
    // Two seconds reach well past the last step at 1.2, so a surplus callback would show up in the
    // counts.
    TestHarness::StepSeconds(2.0f, 0.05f);
    ASSERT_EQ(up.size(), 3u);
    EXPECT_NEAR(up[0], 0.4f, 1e-5f);
    EXPECT_NEAR(up[2], 1.2f, 1e-5f);
    ASSERT_EQ(down.size(), 3u);
    EXPECT_NEAR(down[0], 0.6f, 1e-5f);
    EXPECT_NEAR(down[2], -0.2f, 1e-5f); // the last step may end below zero
    EXPECT_EQ(doneUp, 1);
    EXPECT_EQ(doneDown, 1);
}

TEST_F(RoutineUtilsTests, ZeroTimeCallsDoneAtOnceAndAZeroStepStillEnds) {
    int done = 0, steps = 0;
    host->StartRoutine(StartWaiting(
        0.0f, [&] { ++done; }, 0.1f, [&](float) { ++steps; }, true));
    // No frame has been stepped yet, so StartRoutine itself must run the routine up to its first
    // wait, and a zero time has none.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(steps, 0);
    // A step of 0 never brings the elapsed time closer to the end. The routine must not repeat it
    // for ever: one step call is expected, then the done call.
    host->StartRoutine(StartWaiting(
        1.0f, [&] { ++done; }, 0.0f, [&](float) { ++steps; }, true));
    TestHarness::Step(5);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(steps, 1);
}

TEST_F(RoutineUtilsTests, SharedWaitsWaitTheirTime) {
    // The negative start value fails the lower bound below if the routine never gets to its last
    // line.
    double resumedAt = -1.0;
    auto routine = [](double* at) -> Engine::Routine {
        co_await Utility::Wait::HalfSecond;
        co_await Utility::Wait::ForPhysicsStep;
        *at = Engine::Time::GameTime();
    };
    host->StartRoutine(routine(&resumedAt));
    TestHarness::StepSeconds(1.0f, 0.02f);
    // Half a second plus one physics step lands shortly after 0.5; the upper bound leaves room for
    // whole frames of 0.02.
    EXPECT_GE(resumedAt, 0.5);
    EXPECT_LT(resumedAt, 0.6);
}

TEST_F(RoutineUtilsTests, LifecycleComponentsAndLogLinesFromData) {
    // Must come before the scene is loaded, because the JSON refers to the components by their
    // registered names.
    Utility::RegisterTypes();
    ASSERT_NE(Engine::Data::Registry::FindComponent("DisableOnCreate"), nullptr);
    TestHarness::LoadSceneJson(R"({"objects": [
        {"name": "Hidden", "components": [{"type": "DisableOnCreate"}]},
        {"name": "Panel", "components": [{"type": "DebugEnabled"}, {"type": "DebugDisabled"},
                                          {"type": "DebugOutputChildren"}],
         "children": [{"name": "Title"}, {"name": "Close"}]}]})",
                               "Screens");
    Engine::Scene* screens = Engine::SceneManager::GetSceneByName("Screens");
    ASSERT_NE(screens, nullptr);
    // The object is inactive by now, and Find still returns it.
    EXPECT_FALSE(screens->Find("Hidden")->ActiveSelf());
    // Held by reference, so lines logged after this point can be found through it as well.
    auto& log = TestLog::Capture();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Object Panel enabled"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Title"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Close"));
    screens->Find("Panel")->SetActive(false);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Disabled object Panel"));

    // The name of the object passed along is added to the message in square brackets.
    Utility::C::LogWarning("Low on coins", &host->Owner());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Low on coins [Host]"));
    Utility::C::LogFormat("{0} of {1}", 3, 5);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "3 of 5"));
    Utility::C::LogError("Broken");
    // The information and warning lines above do not count as errors, which leaves one.
    EXPECT_EQ(TestLog::TakeErrors().size(), 1u);
}

} // namespace
