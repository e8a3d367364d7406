/*
 * Drives the autoplay bot through whole runs in a scene harness and checks what it reports, when
 * it quits and where its finger lands. Each test writes the game files and levels first, then
 * loads the main scene, then adds the bot, because the bot is created inside that loaded scene. In
 * the tests that play, the bot and the input share one pump: the bot queues touches there, and the
 * step condition calls BeginFrame so that they come in. The tests without a pump leave the bot
 * waiting, which is how they reach its failure exits. Results are read from the quit flag, the
 * exit code, the level reports and the error log.
 */
#include "app/autoplay/AutoplayBot.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Subscription.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Hub.h"
#include "game/debug/DebugOptions.h"
#include "game/enemies/Enemy.h"
#include "tests/game/levels/LevelSceneFixture.h"
#include "tests/support/TestLog.h"

#include <fstream>
#include <sstream>

namespace {

using LevelsTest::LevelScene;
using LevelsTest::LevelSceneFixture;

// Every pointer press and release that reaches an interface element.
class PointerRecorder : public Engine::Component,
                        public Engine::UI::IPointerDownHandler,
                        public Engine::UI::IPointerUpHandler {
public:
    // Each event is copied into its list, so the tests can still read its position and pointer id
    // after the handler has returned.
    void OnPointerDown(const Engine::UI::PointerEventData& e) override { Downs.push_back(e); }
    void OnPointerUp(const Engine::UI::PointerEventData& e) override { Ups.push_back(e); }
    std::vector<Engine::UI::PointerEventData> Downs;
    std::vector<Engine::UI::PointerEventData> Ups;
};

class AutoplayBotTests : public LevelSceneFixture {
protected:
    App::AutoplayBot* AddBot(App::AutoplaySettings settings, Engine::Platform::EventPump* pump = nullptr) {
        // The quit flag belongs to the application, not to a test. Left set by an earlier bot, it
        // would make a wait on QuitRequested succeed before this bot had played anything.
        Engine::Application::ResetQuit();
        // The scene is looked up by name, so LoadMain has to run before this.
        auto* bot = Engine::GameObject::Create("Autoplay", Engine::SceneManager::GetSceneByName("main"))
                        ->AddComponent<App::AutoplayBot>();
        bot->Configure(std::move(settings), pump);
        return bot;
    }
    // Without hands to fight with, the test kills each point's enemies once its fight starts.
    static void KillWhenFighting() {
        // Called on every check of the step condition, so it picks up each control point in turn
        // as that one becomes active. Before activation nothing is killed, and the bot still has
        // to reach the point itself.
        if (const Levels::ControlPoint* point = Current(); point != nullptr && point->IsActivated()) {
            Debug::DebugOptions::Current().Kill();
        }
    }
    // A pump whose touches the event system reads each frame, attached to the input for the test.
    struct Fingers {
        Fingers() {
            // Both sizes are equal, so a position means the same in either of them.
            Pump.SetSizes({540, 960}, {540, 960});
            Engine::Input::Attach(&Pump);
        }
        // The destructor body runs before members are destroyed, so the input lets go of Pump
        // while it still exists.
        ~Fingers() { Engine::Input::Attach(nullptr); }
        Engine::Platform::EventPump Pump;
    };
    void LoadMain() {
        Profile::PlayerProfile::Init();
        TestHarness::LoadSceneFile("main", Engine::LoadSceneMode::Single);
    }
    // A file that can't be opened gives an empty string rather than an exception, so a missing
    // report shows up as a failed comparison.
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// The bot goes through the screens with its finger: Play, then Continue or back-to-lobby on the win
// screen, then Play again.
TEST_F(AutoplayBotTests, PlaysTheLevelsAskedForThroughTheScreensAndReportsEach) {
    WriteGameMain();
    // Level one has three points with 2, 1 and 0 enemies, which gives the 3 points and 3 kills
    // expected below. The last point has nobody to fight but still counts as a point.
    WriteLevels({{"one", LevelScene({{0, {-7, -7}}, {-10, {-7}}, {-20, {}}})},
                 {"two", LevelScene({{0, {-7}}, {-10, {}}})}});
    LoadMain();
    Fingers fingers;
    Profile::PlayerProfile::SetSoftCurrency(40);
    const std::filesystem::path report = Root.Path() / "report.json";
    // Listening starts before the bot exists, so the first LevelStarted is counted too.
    TestHarness::HubRecorder hub;
    App::AutoplayBot* bot = AddBot({2, report.string()}, &fingers.Pump);
    ASSERT_TRUE(StepUntil(
        [&] {
            fingers.Pump.BeginFrame();
            KillWhenFighting();
            return Engine::Application::QuitRequested();
        },
        30.0f));
    EXPECT_EQ(hub.Count("LevelStarted"), 2);
    EXPECT_EQ(hub.Count("WinSceenShown"), 2);
    EXPECT_EQ(hub.Count("RequestLobbyTransition"), 2);
    EXPECT_EQ(bot->ExitCode(), 0);
    // An assertion rather than an expectation, since the lines below index into the list.
    ASSERT_EQ(bot->Levels().size(), 2u);
    const App::AutoplayLevelReport& first = bot->Levels()[0];
    EXPECT_EQ(first.Level, 1);
    EXPECT_EQ(first.Scene, "one");
    EXPECT_EQ(first.Result, "won");
    EXPECT_EQ(first.Points, 3);
    EXPECT_EQ(first.Kills, 3);
    EXPECT_EQ(first.CoinsBefore, 40);
    // Nothing in this test pays coins out, so the balance stays at the 40 set above and the report
    // gives 0 coins earned.
    EXPECT_EQ(first.CoinsAfter, 40);
    EXPECT_GT(first.Seconds, 0.5); // two continue delays at least
    EXPECT_EQ(bot->Levels()[1].Level, 2);
    EXPECT_EQ(bot->Levels()[1].Scene, "two");
    EXPECT_EQ(Read(report), bot->ReportJson());
    // The match stops just before the seconds value, which depends on how the run went; the fields
    // after it are checked separately.
    EXPECT_NE(bot->ReportJson().find(
                  R"({"level": 1, "scene": "one", "result": "won", "tutorial": "none", "seconds": )"),
              std::string::npos)
        << bot->ReportJson();
    EXPECT_NE(
        bot->ReportJson().find(
            R"("points": 3, "kills": 3, "souls": 0, "powers": {}, "coins_before": 40, "coins_after": 40, "props": 0, "coins": 0, "run": 1})"),
        std::string::npos);
}

// Each run starts from the profile the first one started from, under the next seed, and the
// report sums the level up over both.
TEST_F(AutoplayBotTests, RunsPlayTheSameLevelsAgainFromTheSameProfileAndSumThemUp) {
    WriteGameMain();
    // Only one level is asked for per run, but a second exists: a run that kept the previous run's
    // progress would report level 2, scene "two", instead of level 1.
    WriteLevels(
        {{"one", LevelScene({{0, {-7, -7}}, {-10, {}}})}, {"two", LevelScene({{0, {-7}}, {-10, {}}})}});
    LoadMain();
    Fingers fingers;
    Engine::Random::SetSeed(40);
    Profile::PlayerProfile::SetSoftCurrency(25);
    App::AutoplaySettings settings{1, (Root.Path() / "report.json").string()};
    settings.Runs = 3;
    // Declared before the subscription whose callback writes to it, so it is destroyed after it.
    std::vector<std::uint32_t> seeds;
    TestHarness::HubRecorder hub;
    const Engine::Subscription seedWatch =
        Data::Hub::LevelStarted.Subscribe([&] { seeds.push_back(Engine::Random::Seed()); });
    // Each level gives coins, which the next run must not start with.
    const Engine::Subscription coinsWatch = Data::Hub::LevelComplete.Subscribe(
        [] { Profile::PlayerProfile::SetSoftCurrency(Profile::PlayerProfile::SoftCurrency() + 10); });
    App::AutoplayBot* bot = AddBot(settings, &fingers.Pump);
    ASSERT_TRUE(StepUntil(
        [&] {
            fingers.Pump.BeginFrame();
            KillWhenFighting();
            return Engine::Application::QuitRequested();
        },
        60.0f));
    EXPECT_EQ(bot->ExitCode(), 0);
    ASSERT_EQ(bot->Levels().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const App::AutoplayLevelReport& level = bot->Levels()[static_cast<std::size_t>(i)];
        EXPECT_EQ(level.Run, i + 1);
        EXPECT_EQ(level.Level, 1) << "run " << i + 1;
        EXPECT_EQ(level.Scene, "one");
        // With the 10 coins added on completion, a run goes from 25 to 35 and reports 10 earned.
        // Without the profile being restored, the second run would start at 35.
        EXPECT_EQ(level.CoinsBefore, 25);
        EXPECT_EQ(level.Coins, 10);
    }
    // The first run keeps the seed set above, and each later one adds one: 40, 41, 42.
    EXPECT_EQ(seeds, (std::vector<std::uint32_t>{40, 41, 42}));
    EXPECT_EQ(hub.Count("LevelStarted"), 3);
    const std::string json = Read(Root.Path() / "report.json");
    EXPECT_NE(json.find(R"("summary": [
  {"level": 1, "attempts": 3, "wins": 3, "win_rate": 1.000, "median_seconds": )"),
              std::string::npos)
        << json;
    // These are means per attempt: 6 kills over 3 runs give 2.00, and 30 coins give 10.00.
    EXPECT_NE(json.find(R"("kills": 2.00, "coins": 10.00}
]})"),
              std::string::npos)
        << json;
}

TEST_F(AutoplayBotTests, ALevelWithoutProgressEndsTheRunWithOneLineNamingIt) {
    WriteGameMain();
    WriteLevels({{"one", LevelScene({{0, {-7}}, {-10, {}}})}});
    LoadMain();
    // Without a pump the bot's finger touches nothing: Play is never pressed.
    App::AutoplayBot* bot = AddBot({1, ""});
    // The two waits bracket the limit of 60 s: no quit after 59 s, a quit by 60.5 s.
    TestHarness::StepSeconds(59.0f, 0.1f);
    EXPECT_FALSE(Engine::Application::QuitRequested());
    TestHarness::StepSeconds(1.5f, 0.1f);
    EXPECT_TRUE(Engine::Application::QuitRequested());
    EXPECT_EQ(bot->ExitCode(), 1);
    const std::vector<std::string> errors = TestLog::TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("level 1 (one) made no progress for 60 s"), std::string::npos) << errors[0];
}

// Without a pump Play is never pressed, so the bot is still waiting when the error comes, yet it
// already names level 1 as the one in hand. One step after the error is enough for it to quit.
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
    // The first line is the test's own error and the second is the bot's. Exactly two also means
    // that the bot's line did not set off another.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("level 1 (one) logged an error: something broke"), std::string::npos)
        << errors[1];
}

// The bot's finger goes in where SDL's touches do: the pump turns it into pointer records, and the
// event system hands them to whatever interface element lies under the enemy it taps.
TEST_F(AutoplayBotTests, TapsReachTheEventSystemAsPointerEventsOverALivingEnemy) {
    WriteGameMain();
    WriteLevels({{"one", LevelScene({{0, {-7, -7}}, {-10, {}}})}});
    LoadMain();
    Fingers fingers;
    Engine::Platform::EventPump& pump = fingers.Pump;
    // Under the screens' canvas: the bot's Play press lands on the lobby, the taps that follow here.
    Engine::Scene* main = Engine::SceneManager::GetSceneByName("main");
    Engine::GameObject* canvas = Engine::GameObject::Create("Panel Canvas", main);
    canvas->AddComponent<Engine::UI::Canvas>()->SetSortingOrder(-1);
    canvas->AddComponent<Engine::UI::RectTransform>();
    Engine::GameObject* panel = Engine::GameObject::Create("Panel", main);
    panel->GetTransform().SetParent(&canvas->GetTransform(), false);
    auto* rect = panel->AddComponent<Engine::UI::RectTransform>();
    // Anchors at opposite corners with no extra size stretch the panel over its whole parent, so a
    // tap lands on it wherever the enemy stands.
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    panel->AddComponent<Engine::UI::Image>();
    auto* recorder = panel->AddComponent<PointerRecorder>();
    AddBot({1, ""}, &pump);

    // Once true it stays true: one check that finds an enemy near the press is enough, even if
    // that enemy has moved away by the time the finger lifts.
    bool found = false;
    const bool tapped = StepUntil(
        [&] {
            pump.BeginFrame(); // what the frame loop does first: the bot's queued touches come in
            const Levels::ControlPoint* point = Current();
            const Engine::Render::Camera* camera = Engine::Render::Camera::Main();
            // There is nothing to compare before the first press, after a match, or without a
            // point or camera. The wait still ends only on a release, so both halves of the tap
            // are recorded.
            if (recorder->Downs.empty() || found || point == nullptr || camera == nullptr) {
                return !recorder->Ups.empty();
            }
            // Where the tap should be: a living enemy of the fight, as the camera shows it.
            for (const Engine::Weak<Enemies::Enemy>& weak : point->AllEnemies()) {
                const Enemies::Enemy* enemy = weak.Get();
                if (enemy != nullptr && enemy->IsAlive()) {
                    // Aims 1.1 units above the enemy's position, then compares on screen in two
                    // dimensions, leaving depth out. Any living enemy within 40 units of the press
                    // will do, as the test does not know which one the bot chose.
                    const glm::vec3 chest = enemy->GetTransform().Position() + glm::vec3(0.0f, 1.1f, 0.0f);
                    found = found || glm::distance(glm::vec2(camera->WorldToScreenPoint(chest)),
                                                   recorder->Downs[0].Position) < 40.0f;
                }
            }
            return !recorder->Ups.empty();
        },
        10.0f);
    ASSERT_TRUE(tapped);
    // Guards the indexing below and shows that a single press came before the first release.
    ASSERT_EQ(recorder->Downs.size(), 1u);
    EXPECT_GE(recorder->Downs[0].PointerId, 0) << "a finger, not the mouse";
    EXPECT_EQ(recorder->Ups[0].PointerId, recorder->Downs[0].PointerId);
    EXPECT_TRUE(found) << "tapped at " << recorder->Downs[0].Position.x << ", "
                       << recorder->Downs[0].Position.y;
}

} // namespace
