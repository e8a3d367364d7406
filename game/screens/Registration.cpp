/*
 * Ties the four screens and the level number label to the string names the data registry knows
 * them by, each name spelled like its class. The function keeps no state of its own.
 */
#include "game/screens/Registration.h"

#include "engine/data/Registry.h"
#include "game/audio/AudioEvent.h"
#include "game/leaderboard/LeaderboardUI.h"
#include "game/screens/FailScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/LevelNumberLabel.h"
#include "game/screens/LobbyScreen.h"
#include "game/screens/WinScreen.h"
#include "game/ui/SoftCurrencyPanel.h"
#include "game/ui/Tweener.h"

namespace UI::Screens {

void RegisterTypes() {
    using Engine::Data::Registry;
    Registry::RegisterComponent<LobbyScreen>("LobbyScreen");
    Registry::RegisterComponent<GameScreen>("GameScreen");
    Registry::RegisterComponent<WinScreen>("WinScreen");
    Registry::RegisterComponent<FailScreen>("FailScreen");
    // The label is a component in its own right, so it needs an entry beside the screens.
    Registry::RegisterComponent<LevelNumberLabel>("LevelNumberLabel");
}

} // namespace UI::Screens
