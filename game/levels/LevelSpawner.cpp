/*
 * Turns the profile's level index into a loaded scene. LoadLevel unloads what _currentLevelData
 * names, then GenerateLevel picks the new entry, publishes it, sets the sky and requests the
 * scene. Completion comes back through the engine's SceneLoaded event, where OnSceneLoaded matches
 * the scene name and publishes LevelGenerationCompleted with the profile's indices.
 */
#include "game/levels/LevelSpawner.h"

#include "engine/core/Log.h"
#include "engine/render/RenderSettings.h"
#include "game/core/Hub.h"
#include "game/levels/DynamicObjectsHandler.h"
#include "game/profile/PlayerProfile.h"
#include "game/utility/EngineExt.h"

namespace Levels {

using Profile::PlayerProfile;

Engine::Result<void> LevelSpawner::Validate() const {
    if (_levelList == nullptr) {
        return Engine::Result<void>::Failure("_levelList: no level list");
    }
    return Engine::Result<void>::Success();
}

void LevelSpawner::Awake() {
    using Data::Hub;
    // A lobby transition is only translated into LoadLevel, so publishing LoadLevel directly has
    // the same effect on the spawner.
    Own(Hub::RequestLobbyTransition.Subscribe([] { Hub::LoadLevel.Publish(); }));
    Own(Hub::LoadLevel.Subscribe([this] { LoadLevel(true); }));
    // Subscribed in Awake because Start already loads the first level and its completion must be
    // heard.
    Own(Engine::SceneManager::SceneLoaded().Subscribe(
        [this](const Engine::SceneLoadedEvent& loaded) { OnSceneLoaded(loaded); }));
}

void LevelSpawner::Start() {
    LoadLevel(false);
}

// Unloading has to come first: GenerateLevel overwrites _currentLevelData, the only record here of
// which scene to unload.
void LevelSpawner::LoadLevel(bool loadAsync) {
    UnloadCurrentLevel();
    GenerateLevel(loadAsync);
}

void LevelSpawner::GenerateLevel(bool loadAsync) {
    const int n = _levelList != nullptr ? _levelList->Count() : 0;
    if (n == 0) {
        Engine::Log::Error("{}the level list holds no levels: nothing to load",
                           Utility::EngineExt::ComponentName(*this));
        return;
    }
    int i = PlayerProfile::ActualLevelIndex();
    // With 3 levels and a stored index of 5, level 2 is played and the highest index becomes 2.
    // SwitchToNextLevel then sees a used-up list and draws at random.
    if (i > n - 1) {
        // Past the end of a list that got shorter: play the last level. The index itself stays; the
        // next switch of level picks a valid one.
        PlayerProfile::SetMaxActualLevelIndex(n - 1);
        i = n - 1;
    }
    // Set before the load is requested, so OnSceneLoaded can match the name whenever the event
    // arrives.
    _currentLevelData = _levelList->AllLevels()[static_cast<std::size_t>(i)];
    Data::Hub::GenerateLevel.Publish(_currentLevelData);
    if (Engine::Render::RenderSettings* settings = Engine::Render::RenderSettings::Active()) {
        // A level without a skybox keeps the sky that is already set.
        if (_currentLevelData->Skybox() != nullptr) {
            settings->SetSkyMaterial(_currentLevelData->Skybox());
        }
    }
    const std::string& scene = _currentLevelData->SceneName();
    if (loadAsync) {
        Engine::SceneManager::LoadSceneAsync(scene, Engine::LoadSceneMode::Additive);
    } else {
        Engine::SceneManager::LoadScene(scene, Engine::LoadSceneMode::Additive);
    }
}

void LevelSpawner::UnloadCurrentLevel() {
    // Null before the first level has been chosen, when there is no scene to unload.
    if (_currentLevelData == nullptr) {
        return;
    }
    if (DynamicObjectsHandler* handler = DynamicObjectsHandler::Instance()) {
        handler->DecommissionAll();
    }
    Engine::SceneManager::UnloadSceneAsync(_currentLevelData->SceneName());
}

void LevelSpawner::OnSceneLoaded(const Engine::SceneLoadedEvent& loaded) {
    // The event also comes for scenes other than the level's; those are ignored by name.
    if (_currentLevelData == nullptr || loaded.Name != _currentLevelData->SceneName()) {
        return;
    }
    Data::Hub::LevelGenerationCompleted.Publish(Data::Levels::LevelMetaData{
        PlayerProfile::ActualLevelIndex(), PlayerProfile::VisualLevelIndex(), _currentLevelData});
}

} // namespace Levels
