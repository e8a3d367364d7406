/*
 * Checks a weighted table that stores running totals and picks the first entry whose total is not
 * below the draw. ValueAtDraw shows this mapping with fixed numbers, and RollRandom feeds it a
 * draw from the engine's random source, which the tests seed to make rolls repeatable. The later
 * tests check that adding, removing, copying and clearing keep the totals consistent.
 */
#include "engine/core/Random.h"
#include "game/utility/ProbabilityTable.h"

#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

using Utility::ProbabilityTable;

TEST(ProbabilityTable, WeightsOneAndThreeSplitAtOne) {
    ProbabilityTable<std::string> table;
    table.Add(1.f, "first");
    table.Add(3.f, "second");
    EXPECT_EQ(table.SumWeight(), 4.f);
    struct Case {
        float Draw;
        const char* Value;
    };
    // The totals are 1 and 4, and each upper bound is inclusive: a draw of exactly 1 still gives
    // the first entry, while the next float above 1 gives the second.
    const Case cases[] = {{0.f, "first"},   {0.5f, "first"},
                          {1.f, "first"},   {std::nextafter(1.f, 2.f), "second"},
                          {2.5f, "second"}, {4.f, "second"}};
    for (const auto& c : cases) {
        EXPECT_EQ(table.ValueAtDraw(c.Draw), c.Value) << c.Draw;
    }
    // Above the total weight no entry qualifies.
    EXPECT_EQ(table.ValueAtDraw(std::nextafter(4.f, 5.f)), "");
}

TEST(ProbabilityTable, RollRandomDrawsFromTheEngineSource) {
    ProbabilityTable<int> table;
    table.Add(1.f, 10);
    table.Add(3.f, 20);
    for (std::uint32_t seed = 0; seed < 50; ++seed) {
        Engine::Random::SetSeed(seed);
        const int rolled = table.RollRandom();
        // Seeding again rewinds the source, so the roll can be worked out by hand. This holds only
        // while RollRandom makes a single draw over 0 to the weight sum.
        Engine::Random::SetSeed(seed);
        const float r = Engine::Random::Range(0.f, 4.f);
        EXPECT_EQ(rolled, r <= 1.f ? 10 : 20) << "seed " << seed;
    }
}

TEST(ProbabilityTable, SeededDrawsRepeatAndFollowTheWeights) {
    ProbabilityTable<int> table;
    table.Add(1.f, 1);
    table.Add(3.f, 2);
    Engine::Random::SetSeed(1234);
    // Indexed by the rolled value itself, 1 or 2. Slot 0 would catch a roll that matched no entry
    // and returned the empty value.
    int counts[3] = {0, 0, 0};
    std::vector<int> draws;
    constexpr int N = 40000;
    for (int i = 0; i < N; ++i) {
        const int v = table.RollRandom();
        draws.push_back(v);
        ++counts[v];
    }
    EXPECT_EQ(counts[0], 0);
    // Expected share 1/4: 10000 of 40000, standard deviation about 87.
    EXPECT_NEAR(counts[1], N / 4, 500);
    // The margin of 500 is more than five standard deviations wide.
    EXPECT_NEAR(counts[2], 3 * N / 4, 500);
    Engine::Random::SetSeed(1234);
    for (int i = 0; i < N; ++i) {
        ASSERT_EQ(table.RollRandom(), draws[static_cast<std::size_t>(i)]);
    }
}

TEST(ProbabilityTable, EmptyTableRollsTheEmptyValue) {
    ProbabilityTable<std::string> strings;
    EXPECT_EQ(strings.RollRandom(), "");
    ProbabilityTable<int> ints;
    EXPECT_EQ(ints.RollRandom(), 0);
    EXPECT_EQ(ints.SumWeight(), 0.f);
    EXPECT_TRUE(ints.Empty());
}

TEST(ProbabilityTable, SingleEntryAlwaysWins) {
    ProbabilityTable<int> table;
    table.Add(0.25f, 7);
    Engine::Random::SetSeed(9);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(table.RollRandom(), 7);
    }
}

TEST(ProbabilityTable, DuplicatesFailAndChangeNothing) {
    ProbabilityTable<int> table;
    table.Add(1.f, 1);
    EXPECT_THROW(table.Add(2.f, 1), std::invalid_argument);
    // A weight of 0 would leave the running total at 1, which the first entry already holds, so it
    // is refused like a repeated value. The checks below show that neither refusal touched the sum
    // or the count.
    EXPECT_THROW(table.Add(0.f, 2), std::invalid_argument);
    EXPECT_EQ(table.SumWeight(), 1.f);
    EXPECT_EQ(table.Count(), 1u);
    table.Add(2.f, 2);
    EXPECT_EQ(table.SumWeight(), 3.f);
    EXPECT_EQ(table.CumulativeWeight(2), 3.f);
}

TEST(ProbabilityTable, ClearEmptiesTheTable) {
    ProbabilityTable<int> table;
    table.Add(1.f, 1);
    table.Add(1.f, 2);
    table.Clear();
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_EQ(table.SumWeight(), 0.f);
    EXPECT_EQ(table.RollRandom(), 0);
    // The same values and weights can be added again.
    table.Add(1.f, 1);
    EXPECT_EQ(table.CumulativeWeight(1), 1.f);
}

TEST(ProbabilityTable, CopyReproducesTheWeights) {
    ProbabilityTable<int> table;
    table.Add(1.f, 1);
    table.Add(3.f, 2);
    ProbabilityTable<int> copy;
    // The target gets an entry of its own first, to show that CopyTo replaces the contents instead
    // of adding to them.
    copy.Add(5.f, 9);
    table.CopyTo(copy);
    EXPECT_EQ(copy.Count(), 2u);
    EXPECT_EQ(copy.SumWeight(), 4.f);
    EXPECT_EQ(copy.CumulativeWeight(1), 1.f);
    EXPECT_EQ(copy.CumulativeWeight(2), 4.f);
    EXPECT_FALSE(copy.CumulativeWeight(9).has_value());
    for (const float r : {0.f, 1.f, 1.5f, 4.f}) {
        EXPECT_EQ(copy.ValueAtDraw(r), table.ValueAtDraw(r));
    }
}

TEST(ProbabilityTable, RemoveKeepsTheOthersRelativeWeights) {
    ProbabilityTable<char> table;
    table.Add(1.f, 'a');
    table.Add(2.f, 'b');
    table.Add(3.f, 'c');
    // The totals before this are 1, 3 and 6. Taking out the weight of 2 lowers the last one to 4,
    // so 'c' keeps its own weight of 3.
    EXPECT_TRUE(table.RemoveElement('b'));
    EXPECT_EQ(table.Count(), 2u);
    EXPECT_EQ(table.SumWeight(), 4.f);
    EXPECT_EQ(table.CumulativeWeight('a'), 1.f);
    EXPECT_EQ(table.CumulativeWeight('c'), 4.f);
    EXPECT_FALSE(table.CumulativeWeight('b').has_value());
    EXPECT_EQ(table.ValueAtDraw(1.f), 'a');
    // This draw belonged to 'b' before the removal; now 'c' covers everything above 1 up to 4.
    EXPECT_EQ(table.ValueAtDraw(1.5f), 'c');
    // Removing a value that is no longer there reports false.
    EXPECT_FALSE(table.RemoveElement('b'));
    EXPECT_TRUE(table.RemoveElement('c'));
    EXPECT_EQ(table.SumWeight(), 1.f);
    EXPECT_TRUE(table.RemoveElement('a'));
    EXPECT_TRUE(table.Empty());
    EXPECT_EQ(table.SumWeight(), 0.f);
    // Weights can be added again after the removals.
    table.Add(2.f, 'b');
    EXPECT_EQ(table.CumulativeWeight('b'), 2.f);
}
