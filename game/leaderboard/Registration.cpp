/*
 * Ties two asset types and two component types to the names the data registry takes them under.
 * The names are plain strings, so renaming a C++ class does not change them.
 */
#include "game/leaderboard/Registration.h"

#include "engine/data/Registry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/leaderboard/LeaderboardConfig.h"
#include "game/leaderboard/LeaderboardItem.h"
#include "game/leaderboard/LeaderboardUI.h"
#include "game/leaderboard/PlayersNames.h"

namespace UI::Leaderboard {

void RegisterTypes() {
    using Engine::Data::Registry;
    Registry::RegisterAsset<LeaderboardConfig>("LeaderboardConfig");
    Registry::RegisterAsset<PlayersNames>("PlayersNames");
    Registry::RegisterComponent<LeaderboardItem>("LeaderboardItem");
    Registry::RegisterComponent<LeaderboardUI>("LeaderboardUI");
}

} // namespace UI::Leaderboard
