#pragma once
// Stands in for the lobby and the win and fail screens until they exist: starts each level once
// its manager has made the first control point current, and returns to the lobby a little after
// a win or a loss (the profile then says which level comes: the next after a win, the same after
// a loss).
//
// The start waits for the manager's first ControlPointChanged, a frame after it: the manager
// subscribes to LevelStarted only after that change, in its first frame, while
// LevelGenerationCompleted arrives before that frame.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"

namespace Levels {

class LobbyStandIn : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_returnDelay", &LobbyStandIn::_returnDelay);
    }

private:
    void Awake() override;
    void OnDestroy() override;
    void WatchLevel();
    Engine::Routine StartLevel();
    Engine::Routine ReturnToLobby();

    // Seconds between a win or a loss and the lobby transition; the finish animation plays then.
    float _returnDelay = 1.5f;
    Engine::Subscription _levelWatch; // the current level manager's first ControlPointChanged
    bool _returning = false;
};

} // namespace Levels
