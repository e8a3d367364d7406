#pragma once
// Several runs of the same levels in one process, for designers tuning the levels: each run starts
// from the profile the first one started from and from a seed of its own (the first run's seed plus
// the run's index), and the report sums the levels up over every run.
#include <cstdint>
#include <string>
#include <vector>

namespace App {

struct AutoplayLevelReport;

// One level number over every attempt at it in every run (a lost level played again is a second
// attempt).
struct AutoplayLevelSummary {
    int Level = 0;
    int Attempts = 0;
    int Wins = 0;
    double WinRate = 0.0;       // wins over attempts
    double MedianSeconds = 0.0; // of every attempt, won or lost
    double Kills = 0.0;         // mean per attempt
    double Coins = 0.0;         // mean coins credited per attempt
};

// One entry per level number, in ascending order.
std::vector<AutoplayLevelSummary> SummariseLevels(const std::vector<AutoplayLevelReport>& levels);
// [{"level": 1, "attempts": 4, "wins": 3, "win_rate": 0.75, ...}, ...]
std::string SummaryJson(const std::vector<AutoplayLevelSummary>& summary);

// What a run changes in the profile that the next run must start without: the level reached, the
// coins, the kills, the leaderboard place and the first-level tutorial.
class RunStart {
public:
    void Capture();
    // Puts the captured profile back and seeds the shared random source for run `run` (zero-based).
    void Restore(int run) const;
    std::uint32_t Seed() const { return _seed; }

private:
    std::uint32_t _seed = 0;
    std::int32_t _visualLevel = 0;
    std::int32_t _actualLevel = 0;
    std::int32_t _maxActualLevel = 0;
    std::int64_t _coins = 0;
    std::int32_t _killings = 0;
    std::int32_t _place = 0;
    bool _tutorialPassed = false;
};

} // namespace App
