/*
 * Turns hub events into a single win or loss per started level and moves the profile on. Progress
 * and the player's finish arrive as separate events; each handler stores its own half and calls
 * CompleteLevel if the other half is there. The _levelStarted flag gates both outcomes: the first
 * one clears it, and later events change nothing until the next LevelStarted.
 */
#include "game/levels/LevelProgressHandler.h"

#include "engine/core/Random.h"
#include "game/core/Hub.h"
#include "game/profile/PlayerProfile.h"

namespace Levels {

using Profile::PlayerProfile;

Engine::Result<void> LevelProgressHandler::Validate() const {
    if (_levelList == nullptr) {
        return Engine::Result<void>::Failure("_levelList: no level list");
    }
    return Engine::Result<void>::Success();
}

void LevelProgressHandler::Awake() {
    using Data::Hub;
    Own(Hub::LevelStarted.Subscribe([this] {
        _levelStarted = true;
        // Only the finish flag is reset here; the progress is put back to 0 by the LevelManager,
        // which publishes it in its Start.
        _playerFinished = false;
    }));
    Own(Hub::RequestLobbyTransition.Subscribe([this] { _levelStarted = false; }));
    Own(Hub::LevelProgressChanged.Subscribe([this](float progress) { OnProgressChanged(progress); }));
    Own(Hub::PlayerFinished.Subscribe([this] { OnPlayerFinished(); }));
    Own(Hub::EnemyAttack.Subscribe([this] { FailLevel(); }));
}

void LevelProgressHandler::OnProgressChanged(float progress) {
    _levelProgress = progress;
    if (progress >= 1.0f && _playerFinished) {
        CompleteLevel();
    }
}

void LevelProgressHandler::OnPlayerFinished() {
    _playerFinished = true;
    if (_levelProgress >= 1.0f) {
        CompleteLevel();
    }
}

void LevelProgressHandler::CompleteLevel() {
    if (!_levelStarted) {
        return;
    }
    // Cleared before publishing, so an enemy attack or a second completion raised by a listener
    // finds the level already over.
    _levelStarted = false;
    Data::Hub::LevelComplete.Publish();
    SwitchToNextLevel();
    PlayerProfile::SaveProgress();
}

void LevelProgressHandler::FailLevel() {
    if (!_levelStarted) {
        return;
    }
    // The level indices stay untouched, so the same level is played again.
    _levelStarted = false;
    Data::Hub::LevelFailed.Publish();
    PlayerProfile::SaveProgress();
}

void LevelProgressHandler::SwitchToNextLevel() {
    const int n = _levelList != nullptr ? _levelList->Count() : 0;
    const int max = PlayerProfile::MaxActualLevelIndex();
    const int actual = PlayerProfile::ActualLevelIndex();
    // With 5 levels and a highest index of 2, the next is 3, even if level 0 was just replayed. At
    // 4 the list is used up and a random level follows.
    if (max < n - 1) {
        // The next level in list order follows the highest level reached, not the current one.
        PlayerProfile::SetMaxActualLevelIndex(max + 1);
        PlayerProfile::SetActualLevelIndex(max + 1);
    } else if (n > 1) {
        int r = actual;
        while (r == actual) {
            r = Engine::Random::Range(0, n);
        }
        PlayerProfile::SetActualLevelIndex(r);
    }
    // Counts up on each win, also when the actual level is a random repeat, so the two indices
    // drift apart.
    PlayerProfile::SetVisualLevelIndex(PlayerProfile::VisualLevelIndex() + 1);
}

} // namespace Levels
