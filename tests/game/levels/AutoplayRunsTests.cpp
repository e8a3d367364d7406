#include "app/autoplay/AutoplayBot.h"
#include "app/autoplay/Runs.h"

#include <gtest/gtest.h>

namespace {

App::AutoplayLevelReport Attempt(int level, const char* result, double seconds, int kills,
                                 std::int64_t coins) {
    App::AutoplayLevelReport report;
    report.Level = level;
    report.Result = result;
    report.Seconds = seconds;
    report.Kills = kills;
    report.Coins = coins;
    return report;
}

// Attempts of one level from different runs come together, whatever order they were played in; a
// lost attempt counts against the win rate and in the times; an even count takes the middle pair.
TEST(AutoplayRunsTests, SumsEachLevelUpOverEveryAttempt) {
    const std::vector<App::AutoplayLevelSummary> summary = App::SummariseLevels({
        Attempt(2, "won", 90.0, 12, 30),
        Attempt(1, "won", 60.0, 6, 10),
        Attempt(2, "lost", 40.0, 5, 0),
        Attempt(1, "won", 80.0, 6, 14),
        Attempt(2, "won", 70.0, 13, 26),
        Attempt(1, "lost", 20.0, 3, 0),
        Attempt(1, "won", 100.0, 6, 12),
    });
    ASSERT_EQ(summary.size(), 2u);
    const App::AutoplayLevelSummary& one = summary[0];
    EXPECT_EQ(one.Level, 1);
    EXPECT_EQ(one.Attempts, 4);
    EXPECT_EQ(one.Wins, 3);
    EXPECT_DOUBLE_EQ(one.WinRate, 0.75);
    EXPECT_DOUBLE_EQ(one.MedianSeconds, 70.0);
    EXPECT_DOUBLE_EQ(one.Kills, 5.25);
    EXPECT_DOUBLE_EQ(one.Coins, 9.0);
    const App::AutoplayLevelSummary& two = summary[1];
    EXPECT_EQ(two.Level, 2);
    EXPECT_EQ(two.Attempts, 3);
    EXPECT_EQ(two.Wins, 2);
    EXPECT_DOUBLE_EQ(two.MedianSeconds, 70.0);
    EXPECT_DOUBLE_EQ(two.Kills, 10.0);
    EXPECT_EQ(
        App::SummaryJson({one}),
        "[\n  {\"level\": 1, \"attempts\": 4, \"wins\": 3, \"win_rate\": 0.750, \"median_seconds\": 70.000, "
        "\"kills\": 5.25, \"coins\": 9.00}\n]");
    EXPECT_TRUE(App::SummariseLevels({}).empty());
    EXPECT_EQ(App::SummaryJson({}), "[\n]");
}

} // namespace
