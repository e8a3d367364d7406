#pragma once
// How the player enters the board and how many places one shown board climbs.
#include "engine/core/Result.h"
#include "engine/data/Asset.h"

namespace UI::Leaderboard {

class LeaderboardConfig : public Engine::Data::Asset {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_startPlayerPosition", &LeaderboardConfig::_startPlayerPosition)
            .Field("_minPlayerBoost", &LeaderboardConfig::_minPlayerBoost)
            .Field("_maxPlayerBoost", &LeaderboardConfig::_maxPlayerBoost);
    }
    Engine::Result<void> Validate() const;

    // The place of a player who has never been placed.
    int StartPlayerPosition() const { return _startPlayerPosition; }
    // A fresh draw in [_minPlayerBoost, _maxPlayerBoost) on every call.
    int PlayerBoost() const;

    // For configurations built in code (tests, tools).
    void Set(int startPlayerPosition, int minPlayerBoost, int maxPlayerBoost) {
        _startPlayerPosition = startPlayerPosition;
        _minPlayerBoost = minPlayerBoost;
        _maxPlayerBoost = maxPlayerBoost;
    }

private:
    int _startPlayerPosition = 1500;
    int _minPlayerBoost = 3;
    int _maxPlayerBoost = 10; // excluded
};

} // namespace UI::Leaderboard
