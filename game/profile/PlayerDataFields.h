#pragma once
// The stored fields in file order, under their stored names. The file format, the profile tool and
// the tests walk the records through these, so a field is listed in one place only.
#include "game/profile/PlayerData.h"

#include <type_traits>

namespace Profile {

// f(name, field) for each field of the rate-us record, in file order.
template <typename RateUs, typename F>
requires std::is_same_v<std::remove_const_t<RateUs>, Data::RateUs::RateUsData>
void VisitRateUsFields(RateUs& r, F&& f) {
    f("RateUsDeniedCompletely", r.RateUsDeniedCompletely);
    f("RateUsFirstCancel", r.RateUsFirstCancel);
    f("RateUsSecondCancel", r.RateUsSecondCancel);
    f("RateUsLevels", r.RateUsLevels);
    f("RateUsSessionsPlayed", r.RateUsSessionsPlayed);
    f("LastCancelTime", r.LastCancelTime);
}

// f(name, field) for each field of the player record, in file order; RateUsData is one field.
template <typename Player, typename F>
requires std::is_same_v<std::remove_const_t<Player>, PlayerData>
void VisitPlayerFields(Player& p, F&& f) {
    f("Version", p.Version);
    f("VisualLevelIndex", p.VisualLevelIndex);
    f("ActualLevelIndex", p.ActualLevelIndex);
    f("MaxActualLevelIndex", p.MaxActualLevelIndex);
    f("SoftCurrency", p.SoftCurrency);
    f("PlaceInLeaderboard", p.PlaceInLeaderboard);
    f("Killings", p.Killings);
    f("VibroDisabled", p.VibroDisabled);
    f("SoundDisabled", p.SoundDisabled);
    f("RateUsData", p.RateUsData);
    f("TotalSessionsPlayed", p.TotalSessionsPlayed);
    f("PrimaryTutorialPassed", p.PrimaryTutorialPassed);
}

} // namespace Profile
