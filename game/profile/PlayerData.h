#pragma once
// The record the profile file holds. A new record has every field 0 or false.
#include "game/profile/RateUsData.h"

#include <cstdint>

namespace Profile {

struct PlayerData {
    std::int32_t Version = 0;
    std::int32_t VisualLevelIndex = 0;    // levels won; the level shown is this plus 1
    std::int32_t ActualLevelIndex = 0;    // index in the level list of the level to play
    std::int32_t MaxActualLevelIndex = 0; // highest list index reached playing the list in order
    std::int64_t SoftCurrency = 0;
    std::int32_t PlaceInLeaderboard = 0;
    std::int32_t Killings = 0;
    bool VibroDisabled = false;
    bool SoundDisabled = false;
    Data::RateUs::RateUsData RateUsData;
    std::int32_t TotalSessionsPlayed = 0;
    bool PrimaryTutorialPassed = false;

    friend bool operator==(const PlayerData&, const PlayerData&) = default;
};

} // namespace Profile
