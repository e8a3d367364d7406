/*
 * Drives the level flow from a level list on disk and a profile index to loaded scenes and hub
 * events. The tests write their levels and a main scene into a temporary asset root before loading
 * main, because the spawner picks its level in the first frame. Later swaps start with a published
 * RequestLobbyTransition and finish over the following frames. Results are read from the scenes by
 * name, the recorded hub events and the logged errors.
 */
#include "engine/core/GameObject.h"
#include "game/core/Hub.h"
#include "game/levels/DynamicObjectsHandler.h"
#include "game/levels/LevelSpawner.h"
#include "tests/game/levels/LevelsFixture.h"
#include "tests/game/pooling/PoolingFixture.h"
#include "tests/support/TestLog.h"

namespace {

using LevelsTest::LevelsFixture;
using Profile::PlayerProfile;

class LevelSpawnerTests : public LevelsFixture {};

TEST_F(LevelSpawnerTests, AnIndexPastTheListLoadsTheLastLevelAndKeepsTheIndex) {
    WriteList({"a", "b", "c", "d", "e"});
    WriteMain();
    PlayerProfile::Init();
    // Has to fall between Init and the scene load; StartGame runs those two in one call and leaves
    // no room for it.
    PlayerProfile::SetActualLevelIndex(7);
    Data::Levels::LevelMetaData announced;
    Engine::Subscription sub = Data::Hub::LevelGenerationCompleted.Subscribe(
        [&](const Data::Levels::LevelMetaData& meta) { announced = meta; });
    TestHarness::LoadSceneFile("main", Engine::LoadSceneMode::Single);
    TestHarness::Step(); // the first frame loads blocking

    // With five levels, index 7 is held to 4, which is "e"; wrapping round would give 7 % 5 = 2,
    // "c".
    EXPECT_NE(Engine::SceneManager::GetSceneByName("e"), nullptr);
    EXPECT_EQ(PlayerProfile::MaxActualLevelIndex(), 4);
    EXPECT_EQ(PlayerProfile::ActualLevelIndex(), 7);
    EXPECT_EQ(announced.ActualLevelIndex, 7);
    ASSERT_NE(announced.LevelData, nullptr);
    EXPECT_EQ(announced.LevelData->SceneName(), "e");
}

TEST_F(LevelSpawnerTests, ALobbyTransitionReturnsPooledObjectsThenSwapsTheLevelScenes) {
    WriteList({"a", "b"});
    WriteMain();
    TestHarness::HubRecorder hub;
    StartGame();
    ASSERT_NE(Engine::SceneManager::GetSceneByName("a"), nullptr);
    EXPECT_EQ(hub.Events(), (std::vector<std::string>{"GenerateLevel", "LevelGenerationCompleted"}));

    // A pooled object the level spawned outside its scene.
    Engine::Data::Registry::RegisterComponent<PoolingTest::TestElement>("TestElement");
    Root.Write("templates/Spark.json",
               R"({"root": {"name": "Spark", "components": [{"type": "TestElement"}]}})");
    const auto templ = Engine::Data::AssetDatabase::Load<Engine::Data::Template>("templates/Spark.json");
    ASSERT_TRUE(templ) << templ.Error();
    // The pooler lives in main because the transition unloads "a", and the pooled object must
    // outlast that.
    Engine::GameObject::Create("Pooler", Engine::SceneManager::GetSceneByName("main"))
        ->AddComponent<Pooling::GenericPooler>();
    auto* spark = Pooling::PoolingExt::Pool<PoolingTest::TestElement>(templ.Value());
    ASSERT_NE(spark, nullptr);
    Levels::DynamicObjectsHandler::Instance()->Add(*spark);

    PlayerProfile::SetActualLevelIndex(1);
    // Drops the start-up events, so the exact list and the count below cover the transition alone.
    hub.Clear();
    Data::Hub::RequestLobbyTransition.Publish();
    // Checked before any frame runs: the objects go back to the pool inside the Publish call,
    // ahead of the scene swap.
    EXPECT_FALSE(spark->IsCommissioned());
    EXPECT_EQ(Levels::DynamicObjectsHandler::Instance()->Count(), 0);
    EXPECT_NE(Engine::SceneManager::GetSceneByName("a"), nullptr); // the unload completes later
    // No LevelGenerationCompleted yet, since "b" is only requested here; it arrives during the two
    // steps below.
    EXPECT_EQ(hub.Events(),
              (std::vector<std::string>{"RequestLobbyTransition", "LoadLevel", "GenerateLevel"}));

    TestHarness::Step(2);
    EXPECT_EQ(Engine::SceneManager::GetSceneByName("a"), nullptr);
    EXPECT_NE(Engine::SceneManager::GetSceneByName("b"), nullptr);
    EXPECT_EQ(hub.Count("LevelGenerationCompleted"), 1);
}

TEST_F(LevelSpawnerTests, TheSameLevelReloadsAfterALoss) {
    WriteList({"a", "b"});
    WriteMain();
    StartGame();
    Engine::GameObject* before = Engine::SceneManager::GetSceneByName("a")->Find("a");
    // The reloaded scene and its object carry the same names, so only an expired weak handle
    // proves that the old one was destroyed.
    Engine::Weak<Engine::GameObject> old(before);
    Data::Hub::RequestLobbyTransition.Publish();
    TestHarness::Step(2);
    EXPECT_FALSE(old);
    // Main and one "a"; an old copy left loaded would make three.
    ASSERT_EQ(Engine::SceneManager::SceneCount(), 2);
    EXPECT_NE(Engine::SceneManager::GetSceneByName("a"), nullptr);
}

TEST_F(LevelSpawnerTests, AnEmptyLevelListIsRefusedAtLoadWithOneErrorLine) {
    Root.Write("levels/list.json", R"({"type": "LevelList", "_availableLevels": []})");
    WriteMain();
    TestHarness::HubRecorder hub;
    PlayerProfile::Init();
    EXPECT_EQ(Engine::SceneManager::LoadScene("main", Engine::LoadSceneMode::Single), nullptr);
    const std::vector<std::string> errors = TestLog::TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("levels/list.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("holds no levels"), std::string::npos) << errors[0];
    EXPECT_EQ(hub.Count("GenerateLevel"), 0);

    // A list built in code with nothing in it loads nothing either.
    Engine::Scene* scene = Engine::SceneManager::CreateScene("code");
    Data::Levels::LevelList empty;
    auto* spawner = Engine::GameObject::Create("Spawner", scene)->AddComponent<Levels::LevelSpawner>();
    // Set before the first frame, when the spawner reads it; the local list has to outlive that
    // Step.
    spawner->SetLevelList(&empty);
    TestHarness::Step();
    EXPECT_EQ(TestLog::TakeErrors().size(), 1u);
    EXPECT_EQ(hub.Count("GenerateLevel"), 0);
    // Only "code" remains: the refused main left no scene behind.
    EXPECT_EQ(Engine::SceneManager::SceneCount(), 1);
}

TEST_F(LevelSpawnerTests, OtherScenesLoadingAreNotAnnounced) {
    WriteList({"a"});
    WriteLevel("other");
    WriteMain();
    StartGame();
    // Created after StartGame, so the announcement for "a" isn't counted.
    TestHarness::HubRecorder hub;
    Engine::SceneManager::LoadScene("other", Engine::LoadSceneMode::Additive);
    EXPECT_EQ(hub.Count("LevelGenerationCompleted"), 0);
}

} // namespace
