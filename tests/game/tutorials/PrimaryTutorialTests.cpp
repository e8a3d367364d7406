// The first-level tutorial in a playable level on the real engine, with the shipped hint template
// on a canvas and two hand panels fed through the real event system.
#include "app/autoplay/TutorialSteps.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/tween/Registration.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Registration.h"
#include "game/core/Hub.h"
#include "game/hands/Registration.h"
#include "game/tutorials/PrimaryTutorial.h"
#include "game/tutorials/Registration.h"
#include "game/ui/Registration.h"
#include "tests/game/levels/LevelSceneFixture.h"

#include <fstream>
#include <sstream>

namespace {

using Data::Hub;
using Profile::PlayerProfile;
using Tutorials::PrimaryTutorial;

std::string ShippedFile(const std::string& path) {
    std::ifstream in(std::string(SH_GAME_ASSETS) + "/" + path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A 1080 x 1920 screen: the left hand panel is x < 540, the right one x >= 540.
class PrimaryTutorialTest : public LevelsTest::LevelSceneFixture {
protected:
    void SetUp() override {
        LevelSceneFixture::SetUp();
        Engine::UI::RegisterTypes();
        Engine::Tween::RegisterTypes();
        UI::RegisterTypes();
        Hands::RegisterTypes();
        Tutorials::RegisterTypes();
        TestHarness::InstallService(Engine::Tween::Install);
        Engine::Platform::Screen::SetSize(1080, 1920);
        for (const char* file :
             {"templates/ui/Tutorial.json", "textures/ui/TutorialRing.png", "textures/ui/TutorialHand.png"}) {
            Root.Write(file, ShippedFile(file));
        }
        Root.Write("scenes/main.json", R"({"objects": [
            {"name": "Level Flow", "components": [
              {"type": "LevelSpawner", "_levelList": "levels/list.json"},
              {"type": "LevelProgressHandler", "_levelList": "levels/list.json"},
              {"type": "StatsTracker"}, {"type": "DynamicObjectsHandler"}]},
            {"name": "Pools", "components": [{"type": "GenericPooler"}]},
            {"name": "Player", "components": [
              {"type": "PathFollower", "_orientationSmoothing": 0.05},
              {"type": "PlayerController", "_movementSpeed": 15, "_eyes": "Eyes", "_splineController": "Player"}]},
            {"name": "Eyes", "children": [
              {"name": "Main Camera", "position": [0, 1.6, 0], "components": [{"type": "Camera", "_fieldOfView": 60}]}]},
            {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
              {"name": "Left", "components": [{"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [0.5, 1],
                 "_sizeDelta": [0, 0]}, {"type": "Image"}, {"type": "HandInput", "_rectTransform": "Canvas/Left"}]},
              {"name": "Right", "components": [{"type": "RectTransform", "_anchorMin": [0.5, 0], "_anchorMax": [1, 1],
                 "_sizeDelta": [0, 0]}, {"type": "Image"}, {"type": "HandInput", "_rectTransform": "Canvas/Right"}]},
              {"template": "templates/ui/Tutorial.json", "name": "Tutorial"}]},
            {"name": "Tutorial", "components": [{"type": "PrimaryTutorial",
              "_tapToGrabSoulUI": "Canvas/Tutorial/Marker", "_dragToFightUI": "Canvas/Tutorial/Drag Hint",
              "_leftHandInput": "Canvas/Left", "_rightHandInput": "Canvas/Right"}]}]})");
        // Enemies that barely walk: the level runs until the test ends it.
        WriteLevels({{"level_a", LevelsTest::LevelScene({{0.0f, {-6.0f, -8.0f, -10.0f}}, {-30.0f, {}}}, 0.5f,
                                                        "templates/SlowEnemy.json")}});
    }

    // Starts the game and, once the level manager is ready, the level (as the lobby's play button
    // does). Nothing starts a level again after that unless the test does.
    void Play() {
        main = StartGame();
        ASSERT_NE(main, nullptr);
        tutorial = main->Find("Tutorial")->GetComponent<PrimaryTutorial>();
        events = main->Find("EventSystem")->GetComponent<Engine::UI::EventSystem>();
        ASSERT_TRUE(StepUntil([] { return Current() != nullptr; }, 2.0f));
        TestHarness::Step();
        EXPECT_FALSE(MarkerShown()) << "nothing shows before the level starts";
        Hub::LevelStarted.Publish();
        ASSERT_TRUE(Current()->IsActivated());
        TestHarness::Step();
    }
    bool MarkerShown() const { return main->Find("Canvas/Tutorial/Marker")->ActiveSelf(); }
    bool DragHintShown() const { return main->Find("Canvas/Tutorial/Drag Hint")->ActiveSelf(); }
    glm::vec2 MarkerOnScreen() const {
        return main->Find("Canvas/Tutorial/Marker/Target")
            ->GetComponent<Engine::UI::RectTransform>()
            ->ScreenRect()
            .Center();
    }
    static glm::vec2 OnScreen(const Enemies::Enemy& enemy) {
        return glm::vec2(
            Engine::Render::Camera::Main()->WorldToScreenPoint(enemy.Body()->MiddleSpine()->Position()));
    }
    static void Kill(Enemies::Enemy& enemy) { enemy.TakeDamage(1.0e6f, Data::ElementType::Other); }
    // A soul pulled and absorbed, and its power on.
    static void TakePower() {
        Hub::PlayerBeganToPullSoul.Publish(nullptr);
        Hub::PlayerAbsorbedSoul.Publish(nullptr);
        Hub::PlayerActivatedPower.Publish("fire");
    }

    Engine::Scene* main = nullptr;
    PrimaryTutorial* tutorial = nullptr;
    Engine::UI::EventSystem* events = nullptr;
};

TEST_F(PrimaryTutorialTest, MarkerFollowsTheNearestLivingEnemyAndStaysPutWhenNoneLives) {
    Play();
    ASSERT_TRUE(tutorial->IsActive());
    EXPECT_TRUE(MarkerShown());
    EXPECT_FALSE(DragHintShown());
    std::vector<Enemies::Enemy*> enemies = EnemiesOf(*Current());
    ASSERT_EQ(enemies.size(), 3u);
    // Placed in the update pass, so within one frame's walk of where the enemy ends the frame.
    const glm::vec2 first = OnScreen(*enemies[0]);
    EXPECT_NEAR(MarkerOnScreen().x, first.x, 12.0f);
    EXPECT_NEAR(MarkerOnScreen().y, first.y, 12.0f);

    // The nearest one dies: the marker moves on to the next nearest.
    Kill(*enemies[0]);
    TestHarness::Step();
    const glm::vec2 second = OnScreen(*enemies[1]);
    EXPECT_NEAR(MarkerOnScreen().x, second.x, 12.0f);
    EXPECT_NEAR(MarkerOnScreen().y, second.y, 12.0f);

    Kill(*enemies[1]);
    Kill(*enemies[2]);
    const glm::vec2 last = MarkerOnScreen();
    TestHarness::Step(5);
    EXPECT_EQ(MarkerOnScreen(), last) << "with nobody alive the marker stays where it was";
}

TEST_F(PrimaryTutorialTest, NearestEnemyRules) {
    Play();
    std::vector<Enemies::Enemy*> enemies = EnemiesOf(*Current()); // at 6, 8 and 10 m ahead
    const glm::vec3 nearFirst = enemies[0]->Body()->MiddleSpine()->Position();
    const glm::vec3 nearLast = enemies[2]->Body()->MiddleSpine()->Position();
    EXPECT_EQ(PrimaryTutorial::FindNearestEnemy(nullptr, nearFirst), nullptr);
    EXPECT_EQ(PrimaryTutorial::FindNearestEnemy(Current(), nearLast), enemies[2]);
    EXPECT_EQ(PrimaryTutorial::FindNearestEnemy(Current(), nearFirst), enemies[0]);

    // A dead first enemy gives way to the first living one, even one farther than a later enemy.
    Kill(*enemies[0]);
    EXPECT_EQ(PrimaryTutorial::FindNearestEnemy(Current(), nearFirst), enemies[1]);
    EXPECT_EQ(PrimaryTutorial::FindNearestEnemy(Current(), nearLast), enemies[2]);
    Kill(*enemies[1]);
    Kill(*enemies[2]);
    EXPECT_EQ(PrimaryTutorial::FindNearestEnemy(Current(), nearFirst), nullptr);
}

TEST_F(PrimaryTutorialTest, PassesOnAHoldOrDragWhilePoweredNotOnATapAndNeverRunsAgain) {
    Play();
    Hub::PlayerBeganToPullSoul.Publish(nullptr);
    EXPECT_FALSE(MarkerShown()) << "hidden while the soul flies";
    Hub::PlayerAbsorbedSoul.Publish(nullptr);
    Hub::PlayerActivatedPower.Publish("fire");
    EXPECT_TRUE(DragHintShown());

    // A quick tap is a click, not a fight.
    events->Press(0, {200, 900});
    TestHarness::Step(1, 0.05f);
    events->Release(0, {200, 900});
    TestHarness::Step(3, 0.05f);
    EXPECT_TRUE(DragHintShown());
    EXPECT_FALSE(PlayerProfile::PrimaryTutorialPassed());

    // A drag on the right panel passes at once.
    events->Press(1, {800, 900});
    events->Move(1, {820, 950});
    TestHarness::Step();
    EXPECT_FALSE(DragHintShown());
    EXPECT_FALSE(MarkerShown());
    EXPECT_FALSE(tutorial->IsActive());
    EXPECT_TRUE(PlayerProfile::PrimaryTutorialPassed());
    events->Release(1, {820, 950});

    // Passed for good: the rest of the level and the next ones show nothing.
    Hub::PlayerDisabledPower.Publish();
    EXPECT_FALSE(MarkerShown());
    Hub::LevelStarted.Publish();
    TakePower();
    TestHarness::Step(3);
    EXPECT_FALSE(MarkerShown());
    EXPECT_FALSE(DragHintShown());
}

TEST_F(PrimaryTutorialTest, HoldingPastTheClickTimePasses) {
    Play();
    TakePower();
    events->Press(0, {200, 900});
    TestHarness::Step(1, 0.1f);
    EXPECT_FALSE(PlayerProfile::PrimaryTutorialPassed()) << "still within a click";
    TestHarness::Step(1, 0.1f);
    EXPECT_TRUE(PlayerProfile::PrimaryTutorialPassed());
    EXPECT_FALSE(DragHintShown());
}

TEST_F(PrimaryTutorialTest, PowerRunningOutBringsTheMarkerBack) {
    Play();
    TakePower();
    Hub::PlayerDisabledPower.Publish();
    EXPECT_FALSE(DragHintShown());
    EXPECT_TRUE(MarkerShown());
    // Holding now is no fight: no power runs.
    events->Press(0, {200, 900});
    TestHarness::Step(20);
    EXPECT_FALSE(PlayerProfile::PrimaryTutorialPassed());
    EXPECT_TRUE(tutorial->IsActive());
}

// Each way out of a level: won, lost, or left for the lobby.
class TutorialLevelEnd : public PrimaryTutorialTest, public testing::WithParamInterface<const char*> {
protected:
    static Engine::Stream<Engine::Unit>& End(const std::string& name) {
        return name == "LevelComplete" ? Hub::LevelComplete
               : name == "LevelFailed" ? Hub::LevelFailed
                                       : Hub::RequestLobbyTransition;
    }
};

TEST_P(TutorialLevelEnd, HidesBothAndLaterPowerEventsShowNothingUntilTheNextLevel) {
    Play();
    TakePower();
    End(GetParam()).Publish();
    EXPECT_FALSE(DragHintShown());
    EXPECT_FALSE(MarkerShown());
    EXPECT_FALSE(tutorial->IsActive());
    // The power ends after the level did (or a late one starts): nothing comes back over the win
    // or fail screen, and a hold then passes nothing.
    Hub::PlayerDisabledPower.Publish();
    Hub::PlayerActivatedPower.Publish("fire");
    Hub::PlayerBeganToPullSoul.Publish(nullptr);
    events->Press(0, {200, 900});
    TestHarness::Step(20);
    events->Release(0, {200, 900});
    EXPECT_FALSE(MarkerShown());
    EXPECT_FALSE(DragHintShown());
    EXPECT_FALSE(PlayerProfile::PrimaryTutorialPassed());

    // The next level starts it afresh, tracking again.
    Hub::LevelStarted.Publish();
    EXPECT_TRUE(MarkerShown());
    EXPECT_FALSE(DragHintShown());
}

INSTANTIATE_TEST_SUITE_P(Ends, TutorialLevelEnd,
                         testing::Values("LevelComplete", "LevelFailed", "RequestLobbyTransition"));

// The bot's report: what the tutorial did in each level.
TEST_F(PrimaryTutorialTest, TheReportTellsPassedShownOrNone) {
    App::TutorialWatch watch;
    Play();
    watch.LevelStarted();
    watch.Frame();
    EXPECT_STREQ(watch.Result(), "shown") << "hints up, not passed yet";
    Hub::LevelFailed.Publish();
    watch.Frame();
    EXPECT_STREQ(watch.Result(), "shown") << "a lost level keeps what it showed";

    Hub::LevelStarted.Publish();
    watch.LevelStarted();
    TakePower();
    events->Press(0, {200, 900});
    events->Move(0, {240, 900});
    TestHarness::Step();
    watch.Frame();
    EXPECT_STREQ(watch.Result(), "passed");

    Hub::LevelStarted.Publish();
    watch.LevelStarted();
    TestHarness::Step(3);
    watch.Frame();
    EXPECT_STREQ(watch.Result(), "none");
}

TEST_F(PrimaryTutorialTest, AlreadyPassedShowsNothing) {
    Profile::PlayerProfile::Init();
    PlayerProfile::SetPrimaryTutorialPassed(true);
    Play();
    EXPECT_FALSE(tutorial->IsActive());
    EXPECT_FALSE(MarkerShown());
    TakePower();
    TestHarness::Step(3);
    EXPECT_FALSE(DragHintShown());
}

} // namespace
