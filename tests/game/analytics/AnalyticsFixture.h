/*
 * Gives each analytics test a fresh game state and clears it again afterwards. SetUp resets the
 * game and registers the asset and component types before any level is loaded or component added,
 * and it sets the data path before the profile starts. Tests then make levels with Level and put
 * components into Scene with Add.
 */
#pragma once
// A temporary asset root with one level asset, a profile in a temporary data folder, and a
// main scene to put analytics components in.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Registry.h"
#include "game/analytics/Registration.h"
#include "game/levels/LevelData.h"
#include "game/profile/PlayerProfile.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempAssetRoot.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace AnalyticsTest {

class AnalyticsFixture : public testing::Test {
protected:
    AnalyticsFixture() : Root("analytics_tests") {}

    void SetUp() override {
        TestHarness::ResetGame();
        Engine::Data::Registry::RegisterAsset<Data::Levels::LevelData>("LevelData");
        Analytics::RegisterTypes();
        DataDir = Root.Path() / "data";
        Engine::Application::SetPersistentDataPath(DataDir.string());
        Profile::PlayerProfile::ResetForTests();
        // The data path is already set here, so the profile starts on this test's own folder and
        // not on a real player's data.
        Profile::PlayerProfile::Init();
        Scene = Engine::SceneManager::CreateScene("main");
    }

    void TearDown() override {
        Engine::World::Reset();
        Engine::Data::AssetDatabase::Reset();
        Profile::PlayerProfile::ResetForTests();
    }

    // A level asset "levels/<name>.json", loaded.
    const Data::Levels::LevelData* Level(const std::string& name) const {
        Root.Write("levels/" + name + ".json", R"({"type": "LevelData", "_sceneName": ")" + name + R"("})");
        const auto level =
            Engine::Data::AssetDatabase::Load<Data::Levels::LevelData>("levels/" + name + ".json");
        // A failed load marks the test as failed but lets it run on, so callers can get null.
        EXPECT_TRUE(level) << level.Error();
        return level ? level.Value() : nullptr;
    }

    template <typename T>
    T* Add(const std::string& objectName) {
        return Engine::GameObject::Create(objectName, Scene)->AddComponent<T>();
    }

    Testing::TempAssetRoot Root;
    std::filesystem::path DataDir;
    Engine::Scene* Scene = nullptr;
};

} // namespace AnalyticsTest
