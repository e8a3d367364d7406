/*
 * Checks the bounds for the player's entry and climb, and draws the climb from them.
 */
#include "game/leaderboard/LeaderboardConfig.h"

#include "engine/core/Random.h"

namespace UI::Leaderboard {

Engine::Result<void> LeaderboardConfig::Validate() const {
    if (_startPlayerPosition < 1) {
        return Engine::Result<void>::Failure("_startPlayerPosition must be 1 or more (place 1 is the top)");
    }
    // Equal bounds are refused as well, because the range would be empty: 3 and 10 give 3 to 9, 3
    // and 3 give nothing.
    if (_minPlayerBoost < 0 || _maxPlayerBoost <= _minPlayerBoost) {
        return Engine::Result<void>::Failure(
            "_minPlayerBoost must be 0 or more and below _maxPlayerBoost (the upper bound is excluded)");
    }
    return Engine::Result<void>::Success();
}

int LeaderboardConfig::PlayerBoost() const {
    return Engine::Random::Range(_minPlayerBoost, _maxPlayerBoost);
}

} // namespace UI::Leaderboard
