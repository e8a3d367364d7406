/*
 * Checks the registration and pass rules of UpdateSystem with probes that write their calls to one
 * shared list. RunFrame makes the update pass and then the second update pass, while RunFixed and
 * RunLate run the other two. Starting and stopping are only noted and take effect at the next
 * pass; destroying an element takes effect at once, even in the middle of a pass. An exception
 * drops the element that threw it, and the pass goes on to the others.
 */
#include "game/core/UpdateSystem.h"
#include "game/core/UpdateSystemExt.h"
#include "tests/support/TestLog.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace UpdateSys;

namespace {

// Shared by all probes, so that the order between different elements and passes can be compared.
std::vector<std::string> g_calls;

struct Probe : IUpdatable, ISecondUpdatable, IFixedUpdatable, ILateUpdatable {
    explicit Probe(std::string name) : Name(std::move(name)) {}
    std::string Name;
    // Runs after the call has been recorded, so a hook that starts, stops or destroys elements
    // can't change this probe's own entry.
    std::function<void(Probe&)> OnUpdate;
    // Filled by update and second update alike, in call order; the fixed and late passes leave it
    // alone.
    std::vector<float> Deltas;
    void OnSystemUpdate(float dt) override {
        g_calls.push_back(Name + ".update");
        Deltas.push_back(dt);
        if (OnUpdate) {
            OnUpdate(*this);
        }
    }
    void OnSystemSecondUpdate(float dt) override {
        g_calls.push_back(Name + ".second");
        Deltas.push_back(dt);
    }
    void OnSystemFixedUpdate(float) override { g_calls.push_back(Name + ".fixed"); }
    void OnSystemLateUpdate(float) override { g_calls.push_back(Name + ".late"); }
};

class UpdateSystemTest : public testing::Test {
protected:
    void SetUp() override {
        // The system's state is static. One test leaves TimeScale at 0, and the others rely on
        // Reset to restore it.
        UpdateSystem::Reset();
        g_calls.clear();
    }
    void TearDown() override { UpdateSystem::Reset(); }
    static int Count(const std::string& call) {
        return static_cast<int>(std::count(g_calls.begin(), g_calls.end(), call));
    }
};

} // namespace

TEST_F(UpdateSystemTest, RegistrationTakesEffectAtTheNextPassInRegistrationOrder) {
    // Registered against the alphabet, so an order by name would fail.
    Probe b("b"), a("a");
    UpdateSystemExt::StartUpdate(&b);
    UpdateSystemExt::StartUpdate(&a);
    // Still zero: the registrations wait until the next pass begins.
    EXPECT_EQ(UpdateSystem::UpdateCount(), 0);
    UpdateSystem::RunFrame(0.1f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.update", "a.update"}));
}

TEST_F(UpdateSystemTest, StartedDuringPassIsCalledFromTheNextPass) {
    Probe a("a"), b("b");
    // This hook starts b again in the second frame, when b is already running, and b is still
    // called only once there.
    a.OnUpdate = [&](Probe&) { UpdateSystemExt::StartUpdate(&b); };
    UpdateSystemExt::StartUpdate(&a);
    UpdateSystem::RunFrame(0.1f);
    EXPECT_EQ(Count("b.update"), 0);
    UpdateSystem::RunFrame(0.1f);
    EXPECT_EQ(Count("b.update"), 1);
}

TEST_F(UpdateSystemTest, StartingItselfWhileRegisteredGivesOneCallPerFrame) {
    Probe a("a");
    // If repeated starts added entries, the calls would grow as 1, 2, 4 over the three frames
    // instead of staying at one each.
    a.OnUpdate = [](Probe& self) { UpdateSystemExt::StartUpdate(&self); };
    UpdateSystemExt::StartUpdate(&a);
    for (int i = 0; i < 3; ++i) {
        UpdateSystem::RunFrame(0.1f);
    }
    EXPECT_EQ(Count("a.update"), 3);
}

TEST_F(UpdateSystemTest, StoppedDuringPassIsStillCalledIfNotYetReachedThenGone) {
    Probe a("a"), b("b");
    // The stop comes while the pass is under way and b is still to come, so b gets one last call.
    // Whoever stops an element must be ready for that call in the same pass.
    a.OnUpdate = [&](Probe&) { UpdateSystemExt::StopUpdate(&b); };
    UpdateSystemExt::StartUpdate(&a);
    UpdateSystemExt::StartUpdate(&b);
    UpdateSystem::RunFrame(0.1f);
    EXPECT_EQ(Count("b.update"), 1);
    UpdateSystem::RunFrame(0.1f);
    EXPECT_EQ(Count("b.update"), 1);
}

TEST_F(UpdateSystemTest, LastOfStartAndStopBeforeThePassWins) {
    struct Case {
        const char* Name;
        // Applied in order before a single pass; only the last one counts, and stopping an element
        // that was never started does no harm.
        std::vector<bool> Ops; // true = start
        bool Registered;
    };
    const std::vector<Case> cases = {
        {"start", {true}, true},
        {"start stop", {true, false}, false},
        {"stop start", {false, true}, true},
        {"stop unregistered", {false}, false},
        {"start twice", {true, true}, true},
    };
    for (const Case& c : cases) {
        // SetUp runs once for the whole table, so each case has to clear the system and the call
        // list itself.
        UpdateSystem::Reset();
        g_calls.clear();
        Probe p("p");
        for (bool start : c.Ops) {
            start ? UpdateSystemExt::StartUpdate(&p) : UpdateSystemExt::StopUpdate(&p);
        }
        UpdateSystem::RunFrame(0.1f);
        EXPECT_EQ(Count("p.update"), c.Registered ? 1 : 0) << c.Name;
    }
}

TEST_F(UpdateSystemTest, FailingElementIsLoggedOnceAndDroppedUntilStartedAgain) {
    struct Failing : IUpdatable {
        int Calls = 0;
        void OnSystemUpdate(float) override {
            // Counted before the throw, so failed calls show up too.
            ++Calls;
            throw std::runtime_error("boom");
        }
    } failing;
    Probe other("other");
    UpdateSystemExt::StartUpdate(&failing);
    UpdateSystemExt::StartUpdate(&other);
    UpdateSystem::RunFrame(0.1f);
    // The second frame shows that the failing element is gone and that the one registered after it
    // was called both times.
    UpdateSystem::RunFrame(0.1f);
    EXPECT_EQ(failing.Calls, 1);
    EXPECT_EQ(Count("other.update"), 2);
    // Taking the errors also empties the log, which is why the check at the end expects one error
    // and not two.
    const auto errors = TestLog::TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("[Update] Unhandled ex:: boom Stack: ", 0), 0u) << errors[0];

    // The failure is not held against the element: starting it registers it again, and it may fail
    // and be logged again.
    UpdateSystemExt::StartUpdate(&failing);
    UpdateSystem::RunFrame(0.1f);
    EXPECT_EQ(failing.Calls, 2);
    EXPECT_EQ(TestLog::TakeErrors().size(), 1u);
}

TEST_F(UpdateSystemTest, EachPassLogsWithItsOwnPrefix) {
    // Each pass throws its own letter, so a log line can be matched to the pass it came from. The
    // second update shares the "[Update]" prefix with the first.
    struct Failing : IUpdatable, ISecondUpdatable, IFixedUpdatable, ILateUpdatable {
        void OnSystemUpdate(float) override { throw std::runtime_error("u"); }
        void OnSystemSecondUpdate(float) override { throw std::runtime_error("s"); }
        void OnSystemFixedUpdate(float) override { throw std::runtime_error("f"); }
        void OnSystemLateUpdate(float) override { throw std::runtime_error("l"); }
    } failing;
    UpdateSystemExt::StartAllUpdates(&failing);
    // The order of these three calls sets the order of the errors checked below.
    UpdateSystem::RunFixed(0.02f);
    UpdateSystem::RunFrame(0.1f);
    UpdateSystem::RunLate(0.1f);
    const auto errors = TestLog::TakeErrors();
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0].rfind("[FixedUpdate] Unhandled ex:: f Stack: ", 0), 0u);
    EXPECT_EQ(errors[1].rfind("[Update] Unhandled ex:: u Stack: ", 0), 0u);
    EXPECT_EQ(errors[2].rfind("[Update] Unhandled ex:: s Stack: ", 0), 0u);
    EXPECT_EQ(errors[3].rfind("[LateUpdate] Unhandled ex:: l Stack: ", 0), 0u);
}

TEST_F(UpdateSystemTest, TimeScaleZeroGivesZeroDeltaAndStopsTimeTotal) {
    Probe a("a");
    UpdateSystemExt::StartUpdate(&a);
    UpdateSystem::RunFrame(0.5f);
    UpdateSystem::TimeScale = 0.0f;
    // The element is still called while time stands still, with 0.5 * 0 = 0 as its delta.
    UpdateSystem::RunFrame(0.5f);
    EXPECT_FLOAT_EQ(UpdateSystem::TimeTotal, 0.5f);
    EXPECT_EQ(a.Deltas, (std::vector<float>{0.5f, 0.0f}));
}

TEST_F(UpdateSystemTest, UpdateThenSecondUpdateInOneFrameWithTheSameDelta) {
    Probe a("a"), b("b");
    // Started first but called last: the kind of pass decides before the order of registration.
    UpdateSystemExt::StartSecondUpdate(&a);
    UpdateSystemExt::StartUpdate(&a);
    UpdateSystemExt::StartUpdate(&b);
    UpdateSystem::RunFrame(0.25f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.update", "b.update", "a.second"}));
    EXPECT_EQ(a.Deltas, (std::vector<float>{0.25f, 0.25f}));
}

TEST_F(UpdateSystemTest, DestroyedElementIsNeverCalledAgainEvenMidPass) {
    auto victim = std::make_unique<Probe>("victim");
    Probe killer("killer");
    killer.OnUpdate = [&](Probe&) { victim.reset(); };
    UpdateSystemExt::StartUpdate(&killer);
    // Registered after the killer, in all four passes. Neither the late nor the fixed pass has run
    // when the victim dies, so registrations that were never used must go as well.
    UpdateSystemExt::StartAllUpdates(victim.get());
    UpdateSystem::RunFrame(0.1f); // killer runs first and destroys the victim before its turn
    UpdateSystem::RunLate(0.1f);
    UpdateSystem::RunFixed(0.1f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"killer.update"}));
    // Only the killer is left.
    EXPECT_EQ(UpdateSystem::UpdateCount(), 1);
}

TEST_F(UpdateSystemTest, StopAllUpdatesFromTeardownLeavesEveryPass) {
    Probe a("a");
    UpdateSystemExt::StartAllUpdates(&a);
    // This makes the update registrations live, while the fixed and late passes have not run yet;
    // stopping has to cover both situations.
    UpdateSystem::RunFrame(0.1f);
    UpdateSystemExt::StopAllUpdates(&a);
    g_calls.clear();
    UpdateSystem::RunFixed(0.1f);
    UpdateSystem::RunFrame(0.1f);
    UpdateSystem::RunLate(0.1f);
    EXPECT_TRUE(g_calls.empty());
}
