/*
 * Folds the per-level reports of all runs into one summary per level number and formats those as
 * JSON, and holds the profile snapshot that lets each run begin alike. Capture has to come before
 * the first run changes the profile; Restore then writes the same snapshot back before each later
 * run.
 */
#include "app/autoplay/Runs.h"

#include "app/autoplay/AutoplayBot.h"
#include "engine/core/Random.h"
#include "game/profile/PlayerProfile.h"

#include <algorithm>
#include <fmt/format.h>
#include <map>

namespace App {

std::vector<AutoplayLevelSummary> SummariseLevels(const std::vector<AutoplayLevelReport>& levels) {
    // The map's key order gives the ascending level numbers. It holds pointers into `levels`,
    // which stays unchanged until the function returns.
    std::map<int, std::vector<const AutoplayLevelReport*>> byLevel;
    for (const AutoplayLevelReport& level : levels) {
        byLevel[level.Level].push_back(&level);
    }
    std::vector<AutoplayLevelSummary> summary;
    summary.reserve(byLevel.size());
    for (const auto& [number, attempts] : byLevel) {
        AutoplayLevelSummary s;
        s.Level = number;
        s.Attempts = static_cast<int>(attempts.size());
        std::vector<double> seconds;
        seconds.reserve(attempts.size());
        double kills = 0.0;
        double coins = 0.0;
        for (const AutoplayLevelReport* attempt : attempts) {
            s.Wins += attempt->Result == "won" ? 1 : 0;
            seconds.push_back(attempt->Seconds);
            kills += attempt->Kills;
            coins += static_cast<double>(attempt->Coins);
        }
        std::sort(seconds.begin(), seconds.end());
        // The median needs sorted times. For 40, 50, 70 the middle index is 1, giving 50; for 40,
        // 50, 70, 90 it is 2, giving (50 + 70) / 2 = 60.
        const std::size_t middle = seconds.size() / 2;
        s.MedianSeconds =
            seconds.size() % 2 == 1 ? seconds[middle] : (seconds[middle - 1] + seconds[middle]) / 2.0;
        // Never zero, since a level gets its map entry only when an attempt is added. Being a
        // double, it also keeps Wins / count from being an integer division: 3 wins in 4 attempts
        // give 0.75.
        const double count = static_cast<double>(s.Attempts);
        s.WinRate = s.Wins / count;
        s.Kills = kills / count;
        s.Coins = coins / count;
        summary.push_back(s);
    }
    return summary;
}

std::string SummaryJson(const std::vector<AutoplayLevelSummary>& summary) {
    std::string json = "[";
    for (std::size_t i = 0; i < summary.size(); ++i) {
        const AutoplayLevelSummary& s = summary[i];
        // Doubled braces print as single ones. The comma goes in front of each entry but the
        // first, so none trails, and an empty summary still gives a valid empty array.
        json += fmt::format("{}\n  {{\"level\": {}, \"attempts\": {}, \"wins\": {}, \"win_rate\": {:.3f}, "
                            "\"median_seconds\": {:.3f}, \"kills\": {:.2f}, \"coins\": {:.2f}}}",
                            i == 0 ? "" : ",", s.Level, s.Attempts, s.Wins, s.WinRate, s.MedianSeconds,
                            s.Kills, s.Coins);
    }
    return json + "\n]";
}

void RunStart::Capture() {
    using Profile::PlayerProfile;
    _seed = Engine::Random::Seed();
    _visualLevel = PlayerProfile::VisualLevelIndex();
    _actualLevel = PlayerProfile::ActualLevelIndex();
    _maxActualLevel = PlayerProfile::MaxActualLevelIndex();
    _coins = PlayerProfile::SoftCurrency();
    _killings = PlayerProfile::Killings();
    _place = PlayerProfile::PlaceInLeaderboard();
    _tutorialPassed = PlayerProfile::PrimaryTutorialPassed();
}

void RunStart::Restore(int run) const {
    using Profile::PlayerProfile;
    // Counts from the captured seed, not the current one, so a run's seed doesn't depend on the
    // runs before it: captured 100, run 2 gets 102. The sum is unsigned and wraps at the top.
    Engine::Random::SetSeed(_seed + static_cast<std::uint32_t>(run));
    PlayerProfile::SetMaxActualLevelIndex(_maxActualLevel);
    PlayerProfile::SetActualLevelIndex(_actualLevel);
    PlayerProfile::SetVisualLevelIndex(_visualLevel);
    PlayerProfile::SetSoftCurrency(_coins);
    PlayerProfile::SetKillings(_killings);
    PlayerProfile::SetPlaceInLeaderboard(_place);
    PlayerProfile::SetPrimaryTutorialPassed(_tutorialPassed);
}

} // namespace App
