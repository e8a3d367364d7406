#pragma once
// Records carried by hub events. Value records are copied on publish; LevelData and Enemy are
// shared and valid for the duration of the delivery (keep a weak reference to hold on to them).
#include <string>

namespace Data::Levels {
class LevelData;

struct LevelMetaData {
    int ActualLevelIndex = 0;
    int VisualLevelIndex = 0;
    const Data::Levels::LevelData* LevelData = nullptr;
};
} // namespace Data::Levels

namespace Data::RateUs {
struct RateUsRequest {
    bool IsCalledFromSettings = false;
    bool ShouldTransitionToLobby = false;
};
} // namespace Data::RateUs

namespace Data::Analytics {
struct RateUsTrackData {
    std::string ShowReason;
    int RateResult = 0; // stars 1..5, 0 when cancelled
};
} // namespace Data::Analytics

namespace Enemies {
class Enemy;
}
