#pragma once
// What one level event tells the analytics services. Every field is text, as the services take
// it; the three result fields stay empty for "level_start".
#include <string>

namespace Analytics {

struct LevelAnalyticsData {
    std::string LevelNumber; // the number the player sees
    std::string LevelName;   // the level's LevelData asset name
    std::string TotalSessionsPlayed;
    std::string CompletionResult; // "win" or "fail"
    std::string PlayTime;         // whole seconds since the level was loaded
    std::string Progress;         // percent, rounded up
};

} // namespace Analytics
