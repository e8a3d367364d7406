#pragma once
// Counts kills into the profile, and remembers the count at each level start so the leaderboard
// can show the kills of the level just played (Killings - KillingsBeforeLevel).
// One instance in the main scene; a second one destroys its object when created.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace Player {

class StatsTracker : public Engine::Component {
public:
    // The live instance, or null.
    static StatsTracker* Instance();

    int KillingsBeforeLevel() const { return _killingsBeforeLevel; }

    void OnEnemyDied();
    void OnLevelStarted();

private:
    void Awake() override;
    void Init();

    static inline Engine::Weak<StatsTracker> _instance;
    int _killingsBeforeLevel = 0;
};

} // namespace Player
