#pragma once
// One level: the scene that holds it, the sky shown while it plays, and its configured reward.
#include "engine/core/Result.h"
#include "engine/data/Asset.h"
#include "engine/render/MaterialAsset.h"

#include <string>

namespace Data::Levels {

class LevelData : public Engine::Data::Asset {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_completionReward", &LevelData::_completionReward)
            .Field("_sceneName", &LevelData::_sceneName)
            .Field("_skybox", &LevelData::_skybox);
    }

    // Configured but read by nothing in the game.
    int CompletionReward() const { return _completionReward; }
    const std::string& SceneName() const { return _sceneName; }
    // May be null: the level keeps the sky it finds.
    const Engine::Render::MaterialAsset* Skybox() const { return _skybox; }

    // For levels built in code (tests, tools).
    void Set(std::string sceneName, const Engine::Render::MaterialAsset* skybox = nullptr) {
        _sceneName = std::move(sceneName);
        _skybox = skybox;
    }

    Engine::Result<void> Validate() const;

private:
    int _completionReward = 50;
    std::string _sceneName;
    const Engine::Render::MaterialAsset* _skybox = nullptr;
};

} // namespace Data::Levels
