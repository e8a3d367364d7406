#pragma once
// Loads the profile's level as an additive scene over the main scene, announces it once the
// engine reports it loaded, and unloads it again on the way back to the lobby.
//
// The first level loads blocking in the spawner's first frame; every later one asynchronously after
// a lobby transition. The previous level's pooled objects go back to their pools before its scene
// is unloaded; the unload completes at the end of the frame, the next load a frame later.
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/core/Scene.h"
#include "game/levels/LevelList.h"

namespace Levels {

class LevelSpawner : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_levelList", &LevelSpawner::_levelList);
    }

    // Unloads the current level, then generates the profile's level.
    void LoadLevel(bool loadAsync);

    // The level last chosen; stays set after its scene is unloaded, until the next choice.
    const Data::Levels::LevelData* CurrentLevelData() const { return _currentLevelData; }
    const Data::Levels::LevelList* LevelList() const { return _levelList; }
    void SetLevelList(const Data::Levels::LevelList* list) { _levelList = list; }

    Engine::Result<void> Validate() const;

private:
    void Awake() override;
    void Start() override;

    void GenerateLevel(bool loadAsync);
    void UnloadCurrentLevel();
    void OnSceneLoaded(const Engine::SceneLoadedEvent& loaded);

    const Data::Levels::LevelList* _levelList = nullptr;
    const Data::Levels::LevelData* _currentLevelData = nullptr;
};

} // namespace Levels
