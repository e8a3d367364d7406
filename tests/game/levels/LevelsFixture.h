#pragma once
// A temporary asset root with small level scenes and level assets, a profile in a temporary data
// folder, and the main scene's level-flow components.
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/Registration.h"
#include "game/levels/Registration.h"
#include "game/pooling/Registration.h"
#include "game/profile/PlayerProfile.h"
#include "tests/support/GameHarness.h"
#include "tests/support/HubRecorder.h"
#include "tests/support/TempAssetRoot.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace LevelsTest {

class LevelsFixture : public testing::Test {
protected:
    LevelsFixture() : Root("levels_tests") {}

    void SetUp() override {
        TestHarness::ResetGame();
        Engine::Render::RegisterTypes();
        Pooling::RegisterTypes();
        Levels::RegisterTypes();
        Engine::Data::InstallSceneSource();
        DataDir = Root.Path() / "data";
        Engine::Application::SetPersistentDataPath(DataDir.string());
        Profile::PlayerProfile::ResetForTests();
    }

    void TearDown() override {
        Engine::World::Reset();
        Engine::Data::AssetDatabase::Reset();
        Profile::PlayerProfile::ResetForTests();
    }

    // A level scene holding one object named after the scene, and its LevelData.
    void WriteLevel(const std::string& scene) const {
        Root.Write("scenes/" + scene + ".json", R"({"objects": [{"name": ")" + scene + R"("}]})");
        Root.Write("levels/" + scene + ".json", R"({"type": "LevelData", "_sceneName": ")" + scene + R"("})");
    }
    // A level list of the named levels, written as levels/list.json.
    void WriteList(std::initializer_list<std::string> scenes) const {
        std::string entries;
        for (const std::string& scene : scenes) {
            WriteLevel(scene);
            entries += (entries.empty() ? "\"levels/" : ", \"levels/") + scene + ".json\"";
        }
        Root.Write("levels/list.json", R"({"type": "LevelList", "_availableLevels": [)" + entries + "]}");
    }
    // The main scene's level flow: spawner, progress handler, stats tracker, dynamic objects.
    void WriteMain() const {
        Root.Write("scenes/main.json", R"({"objects": [
            {"name": "Level Flow", "components": [
              {"type": "LevelSpawner", "_levelList": "levels/list.json"},
              {"type": "LevelProgressHandler", "_levelList": "levels/list.json"},
              {"type": "StatsTracker"},
              {"type": "DynamicObjectsHandler"}]}]})");
    }
    // Loads the profile (as start-up does), then the main scene, and runs its first frame.
    Engine::Scene* StartGame() {
        Profile::PlayerProfile::Init();
        Engine::Scene* main = TestHarness::LoadSceneFile("main", Engine::LoadSceneMode::Single);
        TestHarness::Step();
        return main;
    }

    Testing::TempAssetRoot Root;
    std::filesystem::path DataDir;
};

} // namespace LevelsTest
