#include "app/autoplay/AutoplayBot.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/core/Hub.h"
#include "game/levels/LobbyStandIn.h"
#include "tests/game/levels/LevelSceneFixture.h"
#include "tests/support/TestLog.h"

#include <fstream>
#include <sstream>

namespace {

using LevelsTest::LevelScene;
using LevelsTest::LevelSceneFixture;

class AutoplayBotTests : public LevelSceneFixture {
protected:
    App::AutoplayBot* AddBot(App::AutoplaySettings settings) {
        Engine::Application::ResetQuit();
        auto* bot = Engine::GameObject::Create("Autoplay", Engine::SceneManager::GetSceneByName("main"))
                        ->AddComponent<App::AutoplayBot>();
        bot->Configure(std::move(settings));
        return bot;
    }
    void LoadMain() {
        Profile::PlayerProfile::Init();
        TestHarness::LoadSceneFile("main", Engine::LoadSceneMode::Single);
    }
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(AutoplayBotTests, PlaysTheLevelsAskedForAndReportsEach) {
    WriteGameMain();
    WriteLevels({{"one", LevelScene({{0, {-7, -7}}, {-10, {-7}}, {-20, {}}})},
                 {"two", LevelScene({{0, {-7}}, {-10, {}}})}});
    LoadMain();
    Profile::PlayerProfile::SetSoftCurrency(40);
    const std::filesystem::path report = Root.Path() / "report.json";
    App::AutoplayBot* bot = AddBot({2, report.string()});
    ASSERT_TRUE(StepUntil([] { return Engine::Application::QuitRequested(); }, 30.0f));
    EXPECT_EQ(bot->ExitCode(), 0);
    ASSERT_EQ(bot->Levels().size(), 2u);
    const App::AutoplayLevelReport& first = bot->Levels()[0];
    EXPECT_EQ(first.Level, 1);
    EXPECT_EQ(first.Scene, "one");
    EXPECT_EQ(first.Result, "won");
    EXPECT_EQ(first.Points, 3);
    EXPECT_EQ(first.Kills, 3);
    EXPECT_EQ(first.CoinsBefore, 40);
    EXPECT_EQ(first.CoinsAfter, 40);
    EXPECT_GT(first.Seconds, 0.5); // two reactions and a continue delay at least
    EXPECT_EQ(bot->Levels()[1].Level, 2);
    EXPECT_EQ(bot->Levels()[1].Scene, "two");
    EXPECT_EQ(Read(report), bot->ReportJson());
    EXPECT_NE(bot->ReportJson().find(R"({"level": 1, "scene": "one", "result": "won", "seconds": )"),
              std::string::npos)
        << bot->ReportJson();
    EXPECT_NE(bot->ReportJson().find(R"("points": 3, "kills": 3, "coins_before": 40, "coins_after": 40, "props": 0, "coins": 0})"),
              std::string::npos);
}

TEST_F(AutoplayBotTests, ALevelWithoutProgressEndsTheRunWithOneLineNamingIt) {
    WriteGameMain();
    WriteLevels({{"one", LevelScene({{0, {-7}}, {-10, {}}})}});
    LoadMain();
    App::AutoplayBot* bot = AddBot({1, ""});
    // Nothing starts the level: the stand-in is gone.
    Engine::GameObject::DestroyImmediate(Engine::FindObjectOfType<Levels::LobbyStandIn>());
    TestHarness::StepSeconds(59.0f, 0.1f);
    EXPECT_FALSE(Engine::Application::QuitRequested());
    TestHarness::StepSeconds(1.5f, 0.1f);
    EXPECT_TRUE(Engine::Application::QuitRequested());
    EXPECT_EQ(bot->ExitCode(), 1);
    const std::vector<std::string> errors = TestLog::TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("level 1 (one) made no progress for 60 s"), std::string::npos) << errors[0];
}

TEST_F(AutoplayBotTests, AnErrorLineDuringALevelEndsTheRunNamingTheLevel) {
    WriteGameMain();
    WriteLevels({{"one", LevelScene({{0, {-7}}, {-10, {}}})}});
    LoadMain();
    App::AutoplayBot* bot = AddBot({1, ""});
    TestHarness::Step(3);
    Engine::Log::Error("something broke");
    TestHarness::Step();
    EXPECT_TRUE(Engine::Application::QuitRequested());
    EXPECT_EQ(bot->ExitCode(), 1);
    const std::vector<std::string> errors = TestLog::TakeErrors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("level 1 (one) logged an error: something broke"), std::string::npos)
        << errors[1];
}

} // namespace
