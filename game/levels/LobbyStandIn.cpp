/*
 * Closes the loop between levels: a generated level is watched until its manager names a current
 * point, then started, and its win or loss leads to a delayed lobby transition.
 */
#include "game/levels/LobbyStandIn.h"

#include "engine/core/Scene.h"
#include "game/core/Hub.h"
#include "game/levels/LevelManager.h"

namespace Levels {

void LobbyStandIn::Awake() {
    using Data::Hub;
    Own(Hub::LevelGenerationCompleted.Subscribe([this] { WatchLevel(); }));
    auto leave = [this] {
        // Win and loss share this flag, so only one return runs at a time.
        if (!_returning) {
            _returning = true;
            StartRoutine(ReturnToLobby());
        }
    };
    Own(Hub::LevelComplete.Subscribe(leave));
    Own(Hub::LevelFailed.Subscribe(leave));
}

void LobbyStandIn::OnDestroy() {
    _levelWatch.Dispose();
}

void LobbyStandIn::WatchLevel() {
    // Drops a watch left from an earlier level whose manager never reported a point.
    _levelWatch.Dispose();
    LevelManager* manager = Engine::FindObjectOfType<LevelManager>();
    if (manager == nullptr) {
        return;
    }
    _levelWatch = manager->ControlPointChanged.Subscribe([this] {
        // Later point changes must not start the level again.
        _levelWatch.Dispose();
        StartRoutine(StartLevel());
    });
}

Engine::Routine LobbyStandIn::StartLevel() {
    co_await Engine::NextFrame();
    Data::Hub::LevelStarted.Publish();
}

Engine::Routine LobbyStandIn::ReturnToLobby() {
    co_await Engine::WaitForSeconds(_returnDelay);
    _returning = false;
    Data::Hub::RequestLobbyTransition.Publish();
}

} // namespace Levels
