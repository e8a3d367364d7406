/*
 * Picks by random index and returns a reference, so the fallback needs a static string that
 * outlives the call.
 */
#include "game/leaderboard/PlayersNames.h"

#include "engine/core/Random.h"

namespace UI::Leaderboard {

const std::string& PlayersNames::GetRandomName() const {
    static const std::string defaultName = _defaultName;
    if (_names.empty()) {
        return defaultName;
    }
    const int index = Engine::Random::Range(0, static_cast<int>(_names.size()));
    return _names[static_cast<std::size_t>(index)];
}

} // namespace UI::Leaderboard
