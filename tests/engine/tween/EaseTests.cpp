/*
 * Pins the easing curves by value and by shape. Evaluate takes an ease and a progress and returns
 * the eased fraction, so the tests need no fixture: they walk the enum by index or a grid of
 * progress values and check the results. Ends and out-of-range progress are compared exactly,
 * points in between within a tolerance. The lookup between eases and their names is checked too.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using Engine::Tween::Ease;
using Engine::Tween::Evaluate;

namespace {

// Relies on the enum values running from 0 to EaseCount - 1 without gaps.
Ease EaseAt(int i) {
    return static_cast<Ease>(i);
}

std::string NameOf(Ease e) {
    return std::string(Engine::Tween::Name(e));
}

} // namespace

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    for (int i = 0; i < Engine::Tween::EaseCount; ++i) {
        EXPECT_EQ(Evaluate(EaseAt(i), 0.f), 0.f) << NameOf(EaseAt(i));
        EXPECT_EQ(Evaluate(EaseAt(i), 1.f), 1.f) << NameOf(EaseAt(i));
    }
}

TEST(Ease, EveryEaseIsContinuousNearItsEnds) {
    for (int i = 0; i < Engine::Tween::EaseCount; ++i) {
        EXPECT_NEAR(Evaluate(EaseAt(i), 1e-4f), 0.f, 2e-3f) << NameOf(EaseAt(i));
        EXPECT_NEAR(Evaluate(EaseAt(i), 1.f - 1e-4f), 1.f, 2e-3f) << NameOf(EaseAt(i));
    }
}

TEST(Ease, InOutEasesAreContinuousAtTheMiddle) {
    for (const Ease e :
         {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutSine, Ease::InOutBack, Ease::InOutElastic}) {
        // nextafter gives the largest float below 0.5, so the two samples fall on either side of
        // the switch between the halves.
        const float below = Evaluate(e, std::nextafter(0.5f, 0.f));
        const float above = Evaluate(e, 0.5f);
        EXPECT_NEAR(below, above, 1e-5f) << NameOf(e);
        EXPECT_NEAR(above, 0.5f, 1e-6f) << NameOf(e);
    }
}

TEST(Ease, Midpoints) {
    struct Case {
        Ease E;
        float T;
        float Expected;
    };
    // The InOut quarter points follow from the halved curves: InOutQuad(0.25) = 2 * 0.0625 and
    // InOutQuad(0.75) = 1 - 2 * 0.0625. In the last row 2 * 0.25 - 1 = -0.5 is the inner progress
    // and 0.1125 a quarter of the 0.45 period, which gives about 0.012.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InSine, 0.5f, 1.f - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.25f, 0.5f * (1.f - std::sqrt(0.5f))},
        // s = 1.70158: InBack(0.5) = 0.25 * (2.70158 * 0.5 - 1.70158).
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        // InElastic(0.5) = -2^-5 * sin(-0.575 * 2pi / 0.3) = -2^-5 * sin(pi / 6) = -1/64.
        {Ease::InElastic, 0.5f, -0.015625f},
        // OutElastic(0.5) = 1 + 2^-5 * sin(0.425 * 2pi / 0.3) = 1 + 2^-5 * sin(17pi / 6) = 1 + 1/64.
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.25f,
         -0.5f * std::exp2(-5.f) * std::sin((-0.5f - 0.1125f) * 2.f * 3.14159265f / 0.45f)},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Evaluate(c.E, c.T), c.Expected, 1e-5f) << NameOf(c.E) << " at " << c.T;
    }
}

TEST(Ease, OutEasesMirrorInEases) {
    const Ease pairs[][2] = {{Ease::InQuad, Ease::OutQuad},
                             {Ease::InCubic, Ease::OutCubic},
                             {Ease::InSine, Ease::OutSine},
                             {Ease::InBack, Ease::OutBack},
                             {Ease::InElastic, Ease::OutElastic}};
    for (const auto& p : pairs) {
        for (int k = 1; k < 20; ++k) {
            const float t = static_cast<float>(k) / 20.f;
            // For example OutQuad(0.25) = 1 - InQuad(0.75) = 1 - 0.5625 = 0.4375.
            EXPECT_NEAR(Evaluate(p[1], t), 1.f - Evaluate(p[0], 1.f - t), 1e-5f)
                << NameOf(p[1]) << " at " << t;
        }
    }
}

TEST(Ease, BackEasesOvershoot) {
    float inMin = 1.f, outMax = 0.f, inOutMin = 1.f, inOutMax = 0.f;
    // InBack is lowest near t = 0.42, where it gives about -0.1; the fine grid lands close to that
    // point without solving for it.
    for (int k = 0; k <= 10000; ++k) {
        const float t = static_cast<float>(k) / 10000.f;
        inMin = std::min(inMin, Evaluate(Ease::InBack, t));
        outMax = std::max(outMax, Evaluate(Ease::OutBack, t));
        inOutMin = std::min(inOutMin, Evaluate(Ease::InOutBack, t));
        inOutMax = std::max(inOutMax, Evaluate(Ease::InOutBack, t));
    }
    // The classic 1.70158 overshoot is the one that dips by 10 %.
    EXPECT_NEAR(inMin, -0.1f, 1e-3f);
    EXPECT_NEAR(outMax, 1.1f, 1e-3f);
    // A half-size copy of InBack would dip to only -0.05, so InOutBack has to use a stronger
    // overshoot to reach the same 10 %.
    EXPECT_NEAR(inOutMin, -0.1f, 1e-3f);
    EXPECT_NEAR(inOutMax, 1.1f, 1e-3f);
    EXPECT_EQ(Engine::Tween::BackOvershoot, 1.70158f);
}

TEST(Ease, ElasticEasesLeaveTheUnitRange) {
    float inMin = 0.f, outMax = 0.f;
    for (int k = 0; k <= 1000; ++k) {
        const float t = static_cast<float>(k) / 1000.f;
        inMin = std::min(inMin, Evaluate(Ease::InElastic, t));
        outMax = std::max(outMax, Evaluate(Ease::OutElastic, t));
    }
    EXPECT_LT(inMin, -0.3f);
    // OutElastic(0.15) = 1 + 2^-1.5 * sin(pi / 2), about 1.354, and InElastic mirrors it to about
    // -0.354.
    EXPECT_GT(outMax, 1.3f);
}

TEST(Ease, PlainEasesStayInsideAndRise) {
    const Ease plain[] = {Ease::Linear,   Ease::InQuad,     Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,
                          Ease::OutCubic, Ease::InOutCubic, Ease::InSine,  Ease::OutSine,   Ease::InOutSine};
    for (const Ease e : plain) {
        float previous = 0.f;
        for (int k = 0; k <= 1000; ++k) {
            const float v = Evaluate(e, static_cast<float>(k) / 1000.f);
            ASSERT_GE(v, 0.f) << NameOf(e);
            ASSERT_LE(v, 1.f) << NameOf(e);
            // Equal neighbours pass, since rounding can flatten a curve near its ends. ASSERT
            // stops at the first bad sample instead of reporting up to a thousand.
            ASSERT_GE(v, previous) << NameOf(e);
            previous = v;
        }
    }
}

TEST(Ease, ProgressOutsideTheUnitRangeIsClamped) {
    for (int i = 0; i < Engine::Tween::EaseCount; ++i) {
        EXPECT_EQ(Evaluate(EaseAt(i), -0.5f), 0.f);
        EXPECT_EQ(Evaluate(EaseAt(i), 2.f), 1.f);
        // NaN fails both comparisons of an ordinary clamp and would pass through it, so it needs
        // its own rule: it counts as no progress.
        EXPECT_EQ(Evaluate(EaseAt(i), std::numeric_limits<float>::quiet_NaN()), 0.f);
    }
}

TEST(Ease, DefaultIsOutQuad) {
    EXPECT_EQ(Engine::Tween::DefaultEase, Ease::OutQuad);
}

TEST(Ease, NamesRoundTrip) {
    for (int i = 0; i < Engine::Tween::EaseCount; ++i) {
        const auto name = Engine::Tween::Name(EaseAt(i));
        ASSERT_FALSE(name.empty());
        // Getting the same ease back also proves that no two eases share a name.
        EXPECT_EQ(Engine::Tween::EaseFromName(name), EaseAt(i));
    }
    EXPECT_EQ(Engine::Tween::Name(Ease::InOutElastic), "InOutElastic");
    // Lookup is case sensitive, and an unknown name gives no value rather than a default.
    EXPECT_FALSE(Engine::Tween::EaseFromName("outquad").has_value());
    EXPECT_FALSE(Engine::Tween::EaseFromName("").has_value());
}
