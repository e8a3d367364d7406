/*
 * Drives TickUpdateSystem by hand with fixed frame times and a Ticker that records when it was
 * called and with what delta. The countdown is kept in the element itself, through the
 * TimeBeforeTickUpdate pair. The system's state is static, so it is reset around each test.
 */
#include "engine/core/Random.h"
#include "game/core/TickUpdateSystem.h"
#include "game/core/UpdateSystemExt.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

using namespace UpdateSys;

namespace {

struct Ticker : ITickUpdatable {
    float Rate = 0.5f;
    float Remaining = 0.0f;
    std::vector<int> TickFrames;
    std::vector<float> TickDeltas;
    int Frame = 0;
    bool Fail = false;
    float TimeBeforeTickUpdate() const override { return Remaining; }
    void TimeBeforeTickUpdate(float value) override { Remaining = value; }
    float UpdateTickRate() const override { return Rate; }
    void OnSystemTickUpdate(float dt) override {
        // Throws before anything is recorded, so a failed tick leaves no entry.
        if (Fail) {
            throw std::runtime_error("tick failed");
        }
        TickFrames.push_back(Frame);
        TickDeltas.push_back(dt);
    }
};

class TickTest : public testing::Test {
protected:
    void SetUp() override {
        TickUpdateSystem::Reset();
        // Intervals vary a little around the rate; a fixed seed makes them the same in each run.
        Engine::Random::SetSeed(1234);
    }
    void TearDown() override { TickUpdateSystem::Reset(); }
    static void Run(Ticker& t, int frames, float dt) {
        for (int i = 0; i < frames; ++i) {
            t.Frame = i;
            TickUpdateSystem::RunPass(dt);
        }
    }
};

} // namespace

TEST_F(TickTest, HalfSecondRateAtSixtyFpsTicksAboutEveryThirtyFrames) {
    Ticker t;
    UpdateSystemExt::StartTickUpdate(&t);
    const float dt = 1.0f / 60.0f;
    Run(t, 600, dt);
    // The run lasts 10 s. At the longest interval allowed below, about 0.537 s, 18 more ticks
    // still fit after the first.
    ASSERT_GE(t.TickFrames.size(), 18u);
    EXPECT_EQ(t.TickFrames.front(), 0); // starts at 0: ticks in the first pass
    for (std::size_t i = 1; i < t.TickFrames.size(); ++i) {
        const float interval = static_cast<float>(t.TickFrames[i] - t.TickFrames[i - 1]) * dt;
        EXPECT_GE(interval, 0.48f - 1e-4f);
        // A tick can only fall on a pass, so it may come up to one frame late.
        EXPECT_LE(interval, 0.52f + dt + 1e-4f);
    }
}

TEST_F(TickTest, RateShorterThanAFrameTicksEveryFrameWithTheFrameDelta) {
    Ticker t;
    t.Rate = 0.001f;
    UpdateSystemExt::StartTickUpdate(&t);
    // A frame is a hundred times the rate, yet gives one tick and not a hundred.
    Run(t, 10, 0.1f);
    EXPECT_EQ(t.TickFrames.size(), 10u);
    for (float d : t.TickDeltas) {
        EXPECT_FLOAT_EQ(d, 0.1f);
    }
}

TEST_F(TickTest, FailingTickIsLoggedOnceAndRemoved) {
    Ticker t;
    t.Fail = true;
    // Due in each pass, so without removal five errors would be logged.
    t.Rate = 0.0f;
    UpdateSystemExt::StartTickUpdate(&t);
    Run(t, 5, 0.1f);
    const auto errors = TestLog::TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("[Update] Unhandled ex:: tick failed Stack: ", 0), 0u);
    EXPECT_EQ(TickUpdateSystem::Count(), 0);
}
