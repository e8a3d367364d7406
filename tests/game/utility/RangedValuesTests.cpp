/*
 * Checks the float and int range types, which hold a chosen minimum and maximum next to a second,
 * outer pair of limits. Accessors and public fields are two ways to the same values. Roll draws
 * between the chosen pair from the engine's random source, so a seed makes it repeatable.
 */
#include "engine/core/Random.h"
#include "game/utility/RangedValues.h"

#include <gtest/gtest.h>

using Utility::RangedFloat;
using Utility::RangedInt;

TEST(RangedValues, ConstructorStoresTheFourValuesInOrder) {
    const RangedFloat f(0.95f, 1.f, 0.f, 1.f);
    EXPECT_EQ(f.MinValue, 0.95f);
    EXPECT_EQ(f.MaxValue, 1.f);
    EXPECT_EQ(f._rangeMin, 0.f);
    EXPECT_EQ(f._rangeMax, 1.f);
    const RangedInt i(2, 5, -10, 10);
    EXPECT_EQ(i.MinValue, 2);
    EXPECT_EQ(i.MaxValue, 5);
    EXPECT_EQ(i._rangeMin, -10);
    EXPECT_EQ(i._rangeMax, 10);
    EXPECT_EQ(RangedFloat(), RangedFloat(0.f, 0.f, 0.f, 0.f));
}

TEST(RangedValues, MinAndMaxPropertiesReadAndWriteTheFields) {
    RangedFloat f;
    // The outer limits are both 0 here, yet 1.5 is stored as given: the setters do not clamp.
    f.SetMin(1.5f);
    f.SetMax(2.5f);
    EXPECT_EQ(f.MinValue, 1.5f);
    EXPECT_EQ(f.Max(), 2.5f);
    RangedInt i;
    i.SetMin(-1);
    i.SetMax(3);
    EXPECT_EQ(i.Min(), -1);
    EXPECT_EQ(i.MaxValue, 3);
}

TEST(RangedValues, RollOfAnEmptyRangeIsAlwaysItsValue) {
    // The outer limits are wider on purpose, as a roll over 0 to 10 would soon miss 2.
    const RangedFloat f(2.f, 2.f, 0.f, 10.f);
    Engine::Random::SetSeed(5);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(f.Roll(), 2.f);
    }
}

TEST(RangedValues, RollStaysInsideTheRangeAndRepeatsWithTheSeed) {
    const RangedFloat f(0.95f, 1.f, 0.f, 1.f);
    Engine::Random::SetSeed(77);
    float first[100];
    for (float& v : first) {
        v = f.Roll();
        ASSERT_GE(v, 0.95f);
        ASSERT_LE(v, 1.f);
    }
    Engine::Random::SetSeed(77);
    for (const float v : first) {
        ASSERT_EQ(f.Roll(), v);
    }
    // Roll is exactly the engine source's draw over [MinValue, MaxValue].
    Engine::Random::SetSeed(77);
    EXPECT_EQ(first[0], Engine::Random::Range(0.95f, 1.f));
}
