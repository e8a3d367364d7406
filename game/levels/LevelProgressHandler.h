#pragma once
// Decides when a level is won or lost. Won once the progress has reached 1 and the player has
// finished, in either order; lost when an enemy attacks while the level runs. A win moves the
// profile's level indices on; the spawner loads that level at the next lobby transition.
//
// The profile is saved at the end of both, after the indices moved, so a crash right after a win
// can't lose it (and a LevelComplete listener's own save, with the old index, can't block it).
#include "engine/core/Component.h"
#include "game/levels/LevelList.h"

namespace Levels {

class LevelProgressHandler : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_levelList", &LevelProgressHandler::_levelList);
    }

    void OnProgressChanged(float progress);
    void OnPlayerFinished();
    void CompleteLevel();
    void FailLevel();
    void SwitchToNextLevel();

    bool LevelStarted() const { return _levelStarted; }
    void SetLevelList(const Data::Levels::LevelList* list) { _levelList = list; }

    Engine::Result<void> Validate() const;

private:
    void Awake() override;

    const Data::Levels::LevelList* _levelList = nullptr;
    bool _levelStarted = false;
    float _levelProgress = 0.0f;
    bool _playerFinished = false;
};

} // namespace Levels
