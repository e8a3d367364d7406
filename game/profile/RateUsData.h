#pragma once
// The stored rate-us state; the rules that use it belong to the rate-us flow.
#include <cstdint>

namespace Data::RateUs {

struct RateUsData {
    bool RateUsDeniedCompletely = false; // the player has rated; the popup is no longer offered
    bool RateUsFirstCancel = false;      // an automatic popup was cancelled once
    bool RateUsSecondCancel = false;     // ... and a second time
    std::int32_t RateUsLevels = 0;       // levels counted by the rate-us conditions
    std::int32_t RateUsSessionsPlayed = 0;
    std::int64_t LastCancelTime = 0; // Unix seconds (UTC)

    friend bool operator==(const RateUsData&, const RateUsData&) = default;
};

} // namespace Data::RateUs
