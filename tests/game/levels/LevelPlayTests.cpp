/*
 * Plays small generated levels through the whole game flow, from the lobby's Play to a win, a loss
 * or a refused load. The tests write the main scene and the level scenes first, then start the
 * game, press Play and step frames until a condition holds or its time runs out. A fighting point
 * passes once its enemies are dead; after the continue delay the player runs to the next point,
 * and the last point is the finish. A HubRecorder has to exist before the game starts if the test
 * compares the loading events too.
 */
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/Hub.h"
#include "game/debug/DebugOptions.h"
#include "tests/game/levels/LevelSceneFixture.h"
#include "tests/support/TestLog.h"

#include <algorithm>

namespace {

using Data::ElementType;
using Data::Hub;
using LevelsTest::LevelScene;
using LevelsTest::LevelSceneFixture;
using LevelsTest::PointSpec;

class LevelPlayTests : public LevelSceneFixture {
protected:
    // The level flow events, in order.
    std::vector<std::string> Flow(const TestHarness::HubRecorder& hub) const {
        // Deaths and currency changes are left out, so the expected lists hold just the steps of
        // the level and don't depend on when an enemy dies.
        std::vector<std::string> out;
        for (const std::string& e : hub.Events()) {
            if (e != "EnemyDied" && e != "SoftCurrencyChanged") {
                out.push_back(e);
            }
        }
        return out;
    }
    // False while no level is loaded and while the player is still on the way, so it can be polled
    // from the press of Play onwards.
    bool Fighting() const {
        const Levels::ControlPoint* point = Current();
        return point != nullptr && point->IsActivated();
    }
};

TEST_F(LevelPlayTests, ProgressStepsEvenlyAndReachesOneBeforeTheFinishForEveryCount) {
    // Five points: 0, 0.25, 0.5, 0.75, then 1 when the fourth is cleared.
    float p = 0.0f;
    std::vector<float> five;
    // The argument next is the index of the point being moved to, and the step is 1 / (count - 1).
    // With five points that is 0.25, so next = 4, the finish, gives 1.
    for (int next = 1; next < 5; ++next) {
        p = Levels::LevelManager::NextProgress(p, 5, next);
        five.push_back(p);
    }
    EXPECT_EQ(five, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));

    for (int count = 2; count <= 40; ++count) {
        SCOPED_TRACE(count);
        // Adding 1 / (count - 1) in single precision can end just below 1: twelve steps of 1/12
        // for 13 points do. Since a win needs progress of 1, NextProgress has to make up for it on
        // the last step.
        float summed = 0.0f; // the plain single-precision sum
        float progress = 0.0f;
        for (int next = 1; next < count; ++next) {
            summed += 1.0f / static_cast<float>(count - 1);
            progress = Levels::LevelManager::NextProgress(progress, count, next);
            // Skips the last step, where the two may differ. With two points there is one step,
            // next = 1, and just the check after the loop applies.
            if (next + 1 < count) {
                EXPECT_EQ(progress, summed); // the values before stay the summed steps
            }
        }
        EXPECT_GE(progress, 1.0f);
        if (count == 13 || count == 20 || count == 24) {
            EXPECT_LT(summed, 1.0f); // where the plain sum would never win the level
        }
    }
}

TEST_F(LevelPlayTests, ALevelPlaysFromStartToWinAndTheNextLevelLoads) {
    WriteGameMain();
    // Level "one" has two enemies at its first point, one at the second and a finish without
    // enemies at z = -20. That gives the numbers below: Kill returns 2 and then 1, three killings
    // in all, and progress in halves.
    WriteLevels({{"one", LevelScene({{0, {-7, -7}}, {-10, {-7}}, {-20, {}}})},
                 {"two", LevelScene({{0, {-7}}, {-10, {}}})}});
    TestHarness::HubRecorder hub;
    std::vector<float> progress;
    Engine::Subscription p = Hub::LevelProgressChanged.Subscribe([&](float v) { progress.push_back(v); });
    ASSERT_TRUE(StartLevel());
    ASSERT_TRUE(StepUntil([&] { return Fighting(); }, 2.0f));
    Levels::ControlPoint* first = Current();
    EXPECT_EQ(Flow(hub), (std::vector<std::string>{"GenerateLevel", "LevelGenerationCompleted",
                                                   "LevelProgressChanged", "LevelStarted"}));
    EXPECT_EQ(Debug::DebugOptions::Current().Kill(), 2);
    // The current point changes only after the continue delay of 0.5 s, the default of LevelScene;
    // until then the passed point stays current.
    ASSERT_TRUE(StepUntil([&] { return Current() != first; }, 2.0f));
    EXPECT_TRUE(first->IsPassed());
    // The player moves on, stops at the next point facing along the path, and the fight starts.
    ASSERT_TRUE(StepUntil([&] { return Fighting(); }, 5.0f));
    EXPECT_FALSE(Manager()->Player()->IsMoving());
    EXPECT_EQ(Debug::DebugOptions::Current().Kill(), 1);
    ASSERT_TRUE(StepUntil([&] { return hub.Count("LevelComplete") == 1; }, 5.0f));
    // Compared before the next level loads, because its load publishes a progress of 0 that would
    // be appended here.
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(Profile::PlayerProfile::ActualLevelIndex(), 1);
    EXPECT_EQ(Profile::PlayerProfile::Killings(), 3);

    // The win screen opens after its delay; Continue returns to the lobby and the spawner swaps the
    // level scenes; Play starts the next.
    ASSERT_TRUE(StepUntil([&] { return Win()->IsActive(); }, 3.0f));
    Win()->OnContinueClick();
    ASSERT_TRUE(StepUntil([&] { return Engine::SceneManager::GetSceneByName("two") != nullptr; }, 3.0f));
    EXPECT_EQ(Engine::SceneManager::GetSceneByName("one"), nullptr);
    ASSERT_TRUE(PressPlay());
    // The second LevelStarted belongs to level "two"; the full list below shows that nothing was
    // published twice or out of turn on the way there.
    EXPECT_EQ(hub.Count("LevelStarted"), 2);
    const std::vector<std::string> expected{"GenerateLevel",          "LevelGenerationCompleted",
                                            "LevelProgressChanged",   "LevelStarted",
                                            "LevelProgressChanged",   "LevelProgressChanged",
                                            "PlayerFinished",         "LevelComplete",
                                            "PlayFinishAnimation",    "WinSceenShown",
                                            "RequestLobbyTransition", "LoadLevel",
                                            "GenerateLevel",          "LevelGenerationCompleted",
                                            "LevelProgressChanged",   "LevelStarted"};
    EXPECT_EQ(Flow(hub), expected);
}

// The lobby takes Play only once the level's manager listens for LevelStarted (in its first frame,
// after the load was announced): a start published earlier would be lost and the level would stand.
TEST_F(LevelPlayTests, PlayBeforeTheLevelManagerListensIsIgnored) {
    WriteGameMain();
    WriteLevels({{"one", LevelScene({{0, {-7}}, {-10, {}}})}});
    TestHarness::HubRecorder hub;
    // Done by hand instead of through StartLevel, so that the subscription below is in place
    // before the first step announces the load.
    Profile::PlayerProfile::Init();
    TestHarness::LoadSceneFile("main", Engine::LoadSceneMode::Single);
    int early = 0; // subscribed after the lobby, so it presses once the lobby has heard the load
    Engine::Subscription press = Hub::LevelGenerationCompleted.Subscribe([&] {
        ++early;
        Lobby()->OnPlayBtnClicked();
    });
    TestHarness::Step();
    // Makes sure that the early press really happened; otherwise the missing LevelStarted would
    // prove nothing.
    ASSERT_EQ(early, 1);
    EXPECT_EQ(hub.Count("LevelStarted"), 0);
    ASSERT_TRUE(PressPlay());
    EXPECT_EQ(hub.Count("LevelStarted"), 1);
    EXPECT_TRUE(StepUntil([&] { return Fighting(); }, 1.0f));
}

TEST_F(LevelPlayTests, ALossDuringTheContinueDelayPlaysNoFinish) {
    WriteGameMain();
    // A continue delay of 1 s instead of 0.5 leaves room to lose the level between the passed
    // point and the next one.
    WriteLevels({{"one", LevelScene({{0, {-7}}, {-10, {}}}, 1.0f)}});
    TestHarness::HubRecorder hub;
    ASSERT_TRUE(StartLevel());
    ASSERT_TRUE(StepUntil([&] { return Fighting(); }, 2.0f));
    Debug::DebugOptions::Current().Kill();
    TestHarness::Step(3); // passed; the delay runs
    ASSERT_TRUE(Current()->IsPassed());
    // The attack comes while the level still counts as running: the point is passed, but the
    // finish isn't reached, so it is a loss.
    Hub::EnemyAttack.Publish();
    EXPECT_EQ(hub.Count("LevelFailed"), 1);

    // The delayed step still runs and the player reaches the finish, but nothing is celebrated.
    ASSERT_TRUE(StepUntil([&] { return Manager()->CurrentControlPointIsFinish(); }, 2.0f));
    // The finish is 10 units on, about 0.67 s at the player's speed of 15, so 0.8 s is enough to
    // arrive. The zeros below then mean an arrival without a celebration, not a player still on
    // the way.
    TestHarness::StepSeconds(0.8f);
    EXPECT_EQ(hub.Count("PlayerFinished"), 0);
    EXPECT_EQ(hub.Count("PlayFinishAnimation"), 0);
    EXPECT_EQ(hub.Count("LevelComplete"), 0);
    EXPECT_EQ(Profile::PlayerProfile::ActualLevelIndex(), 0); // a loss repeats the level
}

TEST_F(LevelPlayTests, EnemiesThatLeaveTheViewOrFallBelowThePointAreKilled) {
    // The view test's edges, strict on every side.
    struct Case {
        // View coordinates: x and y run from 0 to 1 across the screen and z is the depth in front
        // of the camera. The margin is 0.05 beyond each edge, so 1.049 is still in and 1.05 is
        // out; a depth of 0 is out as well.
        glm::vec3 V;
        bool In;
    };
    for (const Case& c :
         {Case{{0.5f, 0.5f, 1}, true}, Case{{1.05f, 0.5f, 1}, false}, Case{{-0.05f, 0.5f, 1}, false},
          Case{{1.049f, 0.5f, 1}, true}, Case{{-0.049f, 1.049f, 1}, true}, Case{{0.5f, 1.05f, 1}, false},
          Case{{0.5f, -0.05f, 1}, false}, Case{{0.5f, 0.5f, 0}, false}, Case{{0.5f, 0.5f, -1}, false}}) {
        EXPECT_EQ(Levels::ControlPoint::IsInCameraFov(c.V), c.In) << c.V.x << " " << c.V.y << " " << c.V.z;
    }

    WriteGameMain();
    // At 0.01 units a second the slow enemies stay where they were placed, so it is the test that
    // decides when one leaves the view.
    WriteLevels({{"one", LevelScene({{0, {-7, -7, -7}}, {-10, {}}}, 0.5f, "templates/SlowEnemy.json")}});
    ASSERT_TRUE(StartLevel());
    ASSERT_TRUE(StepUntil([&] { return Fighting(); }, 2.0f));
    TestHarness::Step(); // the bodies take their first pose
    Levels::ControlPoint* point = Current();
    std::vector<Enemies::Enemy*> enemies = EnemiesOf(*point);
    ASSERT_EQ(enemies.size(), 3u);
    for (Enemies::Enemy* e : enemies) {
        EXPECT_TRUE(point->IsInCameraFov(*e));
    }

    // Under the point: its height minus the middle spine's is more than 1.5. The point moves, its
    // content stays where it is.
    point->ContentRoot()->GetTransform().SetParent(nullptr, true);
    // Taken once, before the point moves. With the content detached the enemies don't follow the
    // point, so this height stays the reference for both positions.
    const float spineY = enemies[0]->Body()->MiddleSpine()->Position().y;
    Engine::Transform& t = point->GetTransform();
    glm::vec3 at = t.Position();
    t.SetPosition({at.x, spineY + 1.5f, at.z});
    // No step runs between the two positions, so the point can't kill the enemies on its own
    // before the edge has been measured: exactly 1.5 is not under, 1.51 is.
    EXPECT_FALSE(point->IsUnderPoint(*enemies[0]));
    t.SetPosition({at.x, spineY + 1.51f, at.z});
    EXPECT_TRUE(point->IsUnderPoint(*enemies[0]));
    // One frame is enough for the point to find and kill them by itself; the calls above only
    // asked.
    TestHarness::Step();
    for (Enemies::Enemy* e : enemies) {
        EXPECT_FALSE(e->IsAlive()); // all three stand that low
    }
    ASSERT_TRUE(StepUntil([&] { return point->IsPassed(); }, 1.0f));
}

TEST_F(LevelPlayTests, AnEnemyBehindTheCameraIsKilledAndThePointPasses) {
    WriteGameMain();
    WriteLevels({{"one", LevelScene({{0, {-7, -7}}, {-10, {}}}, 0.5f, "templates/SlowEnemy.json")}});
    ASSERT_TRUE(StartLevel());
    ASSERT_TRUE(StepUntil([&] { return Fighting(); }, 2.0f));
    Levels::ControlPoint* point = Current();
    std::vector<Enemies::Enemy*> enemies = EnemiesOf(*point);
    // Five quiet frames show that the enemy lives while it stands in view, so that its death below
    // comes from the move.
    TestHarness::Step(5);
    EXPECT_TRUE(enemies[0]->IsAlive());
    // The player stands at z = 0 and looks along -Z, so z = 8 is behind the camera and still on
    // the floor, which reaches to z = 20.
    enemies[0]->Owner().GetTransform().SetPosition({0, 0, 8}); // behind the player
    TestHarness::Step(2);
    EXPECT_FALSE(enemies[0]->IsAlive());
    EXPECT_TRUE(enemies[1]->IsAlive());
    // One living enemy is enough to hold the point.
    EXPECT_FALSE(point->IsPassed());
}

TEST_F(LevelPlayTests, ElectricitySpreadsToTheWetEnemiesOnly) {
    WriteGameMain();
    WriteLevels({{"one", LevelScene({{0, {-7, -7, -7, -7}}, {-10, {}}}, 0.5f, "templates/SlowEnemy.json")}});
    ASSERT_TRUE(StartLevel());
    ASSERT_TRUE(StepUntil([&] { return Fighting(); }, 2.0f));
    Levels::ControlPoint* point = Current();
    std::vector<Enemies::Enemy*> e = EnemiesOf(*point);
    ASSERT_EQ(e.size(), 4u);
    const Data::ElementEffect water{ElementType::Water, 10.0f, 0.0f, false};
    const Data::ElementEffect shock{ElementType::Electricity, 3.0f, 0.0f, false};

    // Electricity on a dry enemy: no spread, no link.
    e[3]->ApplyEffect(shock);
    EXPECT_EQ(point->LightRaysChain()->LinkCount(), 0);
    EXPECT_TRUE(e[3]->IsAlive());

    for (int i = 0; i < 3; ++i) {
        e[i]->ApplyEffect(water);
    }
    EXPECT_EQ(point->WetEnemyCount(), 3);
    // The shock hits just the middle one of the three wet enemies; the other two can have
    // electricity only through the spread.
    e[1]->ApplyEffect(shock);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(e[i]->HasEffect(ElementType::Electricity)) << i;
        EXPECT_FALSE(e[i]->IsAlive()) << i; // electricity on the wet kills
    }
    // Three links for three wet enemies. The dry one got none, although it has carried electricity
    // since the first hit.
    EXPECT_EQ(point->LightRaysChain()->LinkCount(), 3);
    EXPECT_TRUE(e[3]->IsAlive());
}

TEST_F(LevelPlayTests, BadLevelsAreRefusedAtLoadWithOneLineAndTheProfileKept) {
    struct Case {
        const char* Name;
        std::string Scene;
        bool Player;
        const char* Expected;
    };
    // LevelScene numbers its points from 0 and the message counts from 1, so the empty point P1 is
    // "2 of 3". A point with no enemies is a finish, and so the third case, whose last point has
    // one, lacks a finish.
    const Case cases[] = {
        {"a finish alone", LevelScene({{0, {}}}), true, "at least two"},
        {"a point without enemies before the finish", LevelScene({{0, {-7}}, {-10, {}}, {-20, {}}}), true,
         "'P1' (2 of 3) has no enemies"},
        {"the finish not last", LevelScene({{0, {-7}}, {-10, {-7}}}), true,
         "the last point must be the finish"},
        {"a missing template", LevelScene({{0, {-7}}, {-10, {}}}, 0.5f, "templates/Nobody.json"), true,
         "templates/Nobody.json"},
        {"no player", LevelScene({{0, {-7}}, {-10, {}}}), false, "no PlayerController"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Scenes, cached assets and profile are dropped before the files are rewritten. Each case
        // reuses the name "bad", so a cached asset from the case before could otherwise be served
        // again.
        Engine::World::Reset();
        Engine::Data::AssetDatabase::Reset();
        Profile::PlayerProfile::ResetForTests();
        WriteGameMain(c.Player);
        WriteLevels({{"bad", c.Scene}});
        StartGame();
        TestHarness::Step(3);
        const std::vector<std::string> errors = TestLog::TakeErrors();
        // Exactly one error: a refused level must not set off follow-up errors in the frames after
        // it. Taking the errors also empties the log for the next case.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("scenes/bad.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.Expected), std::string::npos) << errors[0];
        // The refused scene must not stay behind half loaded, and the indices must not move on
        // past a level that was not played.
        EXPECT_EQ(Engine::SceneManager::GetSceneByName("bad"), nullptr);
        EXPECT_EQ(Profile::PlayerProfile::ActualLevelIndex(), 0);
        EXPECT_EQ(Profile::PlayerProfile::VisualLevelIndex(), 0);
    }
}

} // namespace
