// Pulling a soul out of a tapped enemy and turning it into a power, with everything that can go
// wrong on the way: no soul, the level ending, the enemy or the soul going mid-flight.
#include "engine/data/SceneLoader.h"
#include "engine/platform/Haptics.h"
#include "game/core/Hub.h"
#include "tests/game/player/PowersFixture.h"
#include "tests/support/TestLog.h"

#include <cmath>

namespace {

using PowersTest::PowersFixture;

// Loads nothing in its set-up, since the tests choose their own soul template and absorber fields.
// Tests that tap call LoadEnemy first, then LoadPlayer, then publish the tap.
class SoulAbsorberTest : public PowersFixture {
protected:
    // Steps until the absorber has nothing in flight, at most `seconds`.
    bool StepUntilAbsorbed(float seconds = 2.0f) {
        // Checks before each frame, so it returns at once when nothing flies; two seconds allow
        // about 120 frames. A cancelled pull clears Soul() as well, so true alone doesn't prove an
        // arrival: callers check first that a soul is in flight and afterwards what was published.
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            if (Absorber().Soul() == nullptr) {
                return true;
            }
            TestHarness::Step(1);
        }
        return Absorber().Soul() == nullptr;
    }
    static int LogLinesAtOrAbove(Engine::LogLevel level) {
        int n = 0;
        for (const Engine::LogLine& line : TestLog::Capture().Lines()) {
            // Relies on the log levels being ordered by severity, so asking for Warning counts
            // errors too.
            n += line.Level >= level ? 1 : 0;
        }
        return n;
    }
};

} // namespace

TEST_F(SoulAbsorberTest, OneSoulAtATimeFromTapToPower) {
    LoadEnemy();
    ASSERT_NE(LoadPlayer(), nullptr);
    // The enemy is set walking so that the pull has something to stop and the arrival something to
    // resume; IsMoving is checked at both ends.
    E().Chase({0, 0, 6});
    TestHarness::Step(2);
    TestHarness::HubRecorder hub;
    Engine::Haptics::ResetCount();

    TapEnemy();
    ASSERT_TRUE(Absorber().AbsorptionInProcess());
    Enemies::EnemySoul* soul = Absorber().Soul();
    ASSERT_NE(soul, nullptr);
    EXPECT_EQ(hub.Count("PlayerBeganToPullSoul"), 1);
    EXPECT_EQ(Engine::Haptics::PulseCount(), 1);
    EXPECT_FALSE(Movement().IsMoving.Value());
    // The pull never takes much longer than _maxPullTime: about 6 units at no less than 10 per second.
    EXPECT_FLOAT_EQ(Absorber().PullSpeed(), 10.0f);
    EXPECT_FLOAT_EQ(Absorber().ScaleDownDistance(), 1.0f);

    TapEnemy(); // ignored while pulling
    EXPECT_EQ(hub.Count("PlayerBeganToPullSoul"), 1);
    EXPECT_EQ(Absorber().Soul(), soul);

    // On the way the soul shrinks only over the last unit.
    TestHarness::Step(6);
    EXPECT_EQ(soul->GetTransform().LocalScale(), glm::vec3(1.0f));
    auto* burst = Object("Destination").GetComponent<Engine::Render::ParticleSystem>();
    ASSERT_NE(burst, nullptr);
    EXPECT_FALSE(burst->IsPlaying());
    ASSERT_TRUE(StepUntilAbsorbed());
    // The pointer can still be read here because an absorbed soul is decommissioned, not
    // destroyed.
    EXPECT_FALSE(soul->IsCommissioned());
    EXPECT_TRUE(burst->IsPlaying()); // the absorbed burst
    EXPECT_EQ(hub.Count("PlayerAbsorbedSoul"), 1);
    EXPECT_TRUE(Movement().IsMoving.Value()); // the enemy walks on
    EXPECT_FALSE(Powers().PowerActivated());

    TapEnemy(); // ignored during the activation delay
    EXPECT_EQ(hub.Count("PlayerBeganToPullSoul"), 1);
    // The two waits straddle the delay of 0.5 s that LoadPlayer sets by default: at 0.4 s the
    // power must still be off, at 0.6 s it must be on.
    TestHarness::StepSeconds(0.4f);
    EXPECT_FALSE(Powers().PowerActivated());
    TestHarness::StepSeconds(0.2f);
    EXPECT_TRUE(Powers().PowerActivated());
    EXPECT_EQ(Powers().ActivePower(), "fire");
    EXPECT_FLOAT_EQ(Powers().PowerDuration(), 10.0f);
    EXPECT_FALSE(Absorber().AbsorptionInProcess());

    TapEnemy(); // ignored while a power is active
    EXPECT_EQ(hub.Count("PlayerBeganToPullSoul"), 1);
    Levels::DynamicObjectsHandler::Instance()->DecommissionAll();
}

TEST_F(SoulAbsorberTest, TapsThatFindNoLivingEnemyInReachStartNothingAndLogNothing) {
    struct Case {
        const char* Name;
        std::string Fields;
        bool KillFirst;
        bool TapGround;
    };
    const Case cases[] = {
        {"empty ground", R"(, "_powerActivationDelay": 0.5)", false, true},
        {"dead enemy", R"(, "_powerActivationDelay": 0.5)", true, false},
        {"out of reach", R"(, "_maxDistance": 5)", false, false},
        {"layers that miss the enemy", R"(, "_layers": 512)", false, false},
    };
    // Each case gets its own enemy, player and absorber fields, and ResetGame at the end keeps one
    // case's objects out of the next one's tap.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LoadEnemy();
        ASSERT_NE(LoadPlayer(c.Fields), nullptr);
        if (c.KillFirst) {
            // The frame after the blow lets the death take hold before the tap, so the tap meets
            // an enemy that is already dead.
            E().TakeDamage(1000.0f, Data::ElementType::Other);
            TestHarness::Step(1);
        }
        TestHarness::HubRecorder hub;
        // Cleared only after loading, so that the count below covers the tap and the frames after
        // it and nothing the load may have logged.
        TestLog::Capture().Clear();
        if (c.TapGround) {
            TapAt({0, 0, -3});
        } else {
            TapEnemy();
        }
        // A few frames pass before the checks, so a pull that began late would show as well.
        TestHarness::Step(3);
        EXPECT_FALSE(Absorber().AbsorptionInProcess());
        EXPECT_EQ(hub.Count("PlayerBeganToPullSoul"), 0);
        EXPECT_EQ(LogLinesAtOrAbove(Engine::LogLevel::Warning), 0);
        TestHarness::ResetGame();
    }
}

// The soul's skeleton doesn't match: no pull is announced, the enemy walks on, and the absorber
// is not left stuck, so the next tap tries again.
TEST_F(SoulAbsorberTest, AFailedSoulCopyLeavesNothingInProcessAndLaterTapsWork) {
    LoadEnemy({.SoulTemplate = "templates/LongSoul.json"});
    ASSERT_NE(LoadPlayer(), nullptr);
    // The enemy walks before the tap, so the later IsMoving check shows that a failed copy doesn't
    // leave it standing.
    E().Chase({0, 0, 6});
    TestHarness::Step(2);
    TestHarness::HubRecorder hub;
    Engine::Haptics::ResetCount();
    TestLog::Capture().Clear();
    TapEnemy();
    EXPECT_FALSE(Absorber().AbsorptionInProcess());
    EXPECT_EQ(hub.Count("PlayerBeganToPullSoul"), 0);
    EXPECT_EQ(Engine::Haptics::PulseCount(), 0);
    TestHarness::Step(2);
    EXPECT_TRUE(Movement().IsMoving.Value());
    TapEnemy();
    // The count also proves that the second tap reached the enemy: an absorber stuck after the
    // first failure would have ignored it and left the count at 1.
    EXPECT_EQ(LogLinesAtOrAbove(Engine::LogLevel::Warning), 2); // the enemy tried (and said why) twice
    // A failed copy must not stay registered as a live level object either.
    EXPECT_EQ(Levels::DynamicObjectsHandler::Instance()->Count(), 0);
}

// The level ends while a soul flies or while its power waits: nothing of it reaches the next level.
TEST_F(SoulAbsorberTest, LevelEndsCancelThePullAndThePendingActivation) {
    struct Case {
        const char* Name;
        // Points at the hub's own stream, which lets one loop body publish different events and
        // tell them apart by address.
        Engine::Stream<Engine::Unit>* Event;
        bool WaitForAbsorption;
    };
    const Case cases[] = {
        {"load while pulling", &Data::Hub::LoadLevel, false},
        {"load while waiting", &Data::Hub::LoadLevel, true},
        {"fail while pulling", &Data::Hub::LevelFailed, false},
        {"fail while waiting", &Data::Hub::LevelFailed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LoadEnemy();
        ASSERT_NE(LoadPlayer(), nullptr);
        TapEnemy();
        Enemies::EnemySoul* soul = Absorber().Soul();
        ASSERT_NE(soul, nullptr);
        // Waiting cases go on until the soul has arrived, which leaves only the delayed activation
        // pending; pulling cases stop after three frames with the soul still on its way.
        if (c.WaitForAbsorption) {
            ASSERT_TRUE(StepUntilAbsorbed());
        } else {
            TestHarness::Step(3);
        }
        // Created only now because in the waiting cases the soul has already been absorbed. An
        // earlier recorder would have counted that arrival and broken the zero expected below.
        TestHarness::HubRecorder hub;
        const glm::vec3 where = soul->GetTransform().Position();
        c.Event->Publish();
        // Only a level load takes the world away, so the test does that part by hand. After
        // LevelFailed nothing here returns the soul, so the check below shows that the absorber
        // gave it back itself.
        if (c.Event == &Data::Hub::LoadLevel) {
            // The level goes with its enemy, and its objects go back to their pools.
            Levels::DynamicObjectsHandler::Instance()->DecommissionAll();
            Engine::GameObject::DestroyImmediate(&E().Owner());
        }
        EXPECT_FALSE(Absorber().AbsorptionInProcess());
        EXPECT_FALSE(soul->IsCommissioned());
        // Two seconds are well past the 0.5 s delay, so an activation that had survived the event
        // would have fired by now.
        TestHarness::StepSeconds(2.0f);
        EXPECT_EQ(soul->GetTransform().Position(), where); // never moved once back
        EXPECT_EQ(hub.Count("PlayerAbsorbedSoul"), 0);
        EXPECT_FALSE(Powers().PowerActivated());
        EXPECT_EQ(hub.Count("PlayerActivatedPower"), 0);
        TestHarness::ResetGame();
    }
}

TEST_F(SoulAbsorberTest, AnEnemyThatGoesMidFlightIsLetGoAndTheSoulStillArrives) {
    LoadEnemy();
    // With no delay the power follows the arrival within the two frames stepped at the end. Zero
    // is therefore a valid setting, while the settings test below expects a negative delay to be
    // refused.
    ASSERT_NE(LoadPlayer(R"(, "_powerActivationDelay": 0)"), nullptr);
    TapEnemy();
    ASSERT_NE(Absorber().Soul(), nullptr);
    TestHarness::Step(3);
    // The enemy goes in two stages, first dissolving and then destroyed, while the soul flies.
    // From the second stage on the absorber must not reach for it; E() is not used again here
    // either.
    E().Dissolve();
    TestHarness::Step(2);
    Engine::GameObject::DestroyImmediate(&E().Owner());
    // Starts after the enemy is gone, so the one arrival it counts happened without an enemy.
    TestHarness::HubRecorder hub;
    ASSERT_TRUE(StepUntilAbsorbed());
    EXPECT_EQ(hub.Count("PlayerAbsorbedSoul"), 1);
    TestHarness::Step(2);
    EXPECT_TRUE(Powers().PowerActivated());
}

TEST_F(SoulAbsorberTest, ASoulTakenBackMidFlightIsNotMovedAgainAndTheEnemyWalksOn) {
    LoadEnemy();
    ASSERT_NE(LoadPlayer(), nullptr);
    E().Chase({0, 0, 6});
    TestHarness::Step(2);
    TapEnemy();
    Enemies::EnemySoul* soul = Absorber().Soul();
    ASSERT_NE(soul, nullptr);
    TestHarness::Step(3);
    Levels::DynamicObjectsHandler::Instance()->DecommissionAll();
    // Taken after the return, so the comparison covers only the following 30 frames, and a single
    // further pull step would show as a difference.
    const glm::vec3 where = soul->GetTransform().Position();
    TestHarness::Step(30);
    EXPECT_EQ(soul->GetTransform().Position(), where);
    EXPECT_FALSE(Absorber().AbsorptionInProcess());
    EXPECT_TRUE(Movement().IsMoving.Value());
    TapEnemy(); // later taps work: a new pull starts
    EXPECT_TRUE(Absorber().AbsorptionInProcess());
    // The new pull is still in flight, so its soul is handed back before the test ends.
    Levels::DynamicObjectsHandler::Instance()->DecommissionAll();
}

// Shrinking near the destination: never a bound below the lower one, never NaN at distance 0.
TEST(SoulShrink, DistanceAndScaleStayDefinedAtAnyDistance) {
    // The expected shrink distance is the smaller of threshold and distance, but at least 0.01.
    // For example, threshold 1 gives 0.5 at distance 0.5 and 0.01 at distance 0.004, and a
    // threshold of 0 gives 0.01 even at distance 5.
    struct Case {
        float Threshold, Distance, Shrink;
    };
    for (const Case c : {Case{1.0f, 5.0f, 1.0f}, Case{1.0f, 0.5f, 0.5f}, Case{1.0f, 0.004f, 0.01f},
                         Case{1.0f, 0.0f, 0.01f}, Case{0.0f, 5.0f, 0.01f}}) {
        EXPECT_FLOAT_EQ(Player::SoulAbsorber::ShrinkDistance(c.Threshold, c.Distance), c.Shrink)
            << c.Threshold << " " << c.Distance;
    }
    // The scale is the distance as a share of the shrink distance, kept between 0 and 1: 0.25 of 1
    // gives 0.25, and 3 of 1 stays at 1. The last check passes a shrink distance of 0, where a
    // plain 0/0 would be NaN.
    EXPECT_FLOAT_EQ(Player::SoulAbsorber::ShrinkScale(0.0f, 0.01f), 0.0f);
    EXPECT_FLOAT_EQ(Player::SoulAbsorber::ShrinkScale(0.25f, 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(Player::SoulAbsorber::ShrinkScale(3.0f, 1.0f), 1.0f);
    EXPECT_FALSE(std::isnan(Player::SoulAbsorber::ShrinkScale(0.0f, 0.0f)));
}

TEST_F(SoulAbsorberTest, BadSettingsFailTheLoadNamingTheField) {
    // The pull time and the minimum speed are refused already at 0, while the other three are
    // tried with a negative value.
    const std::pair<const char*, const char*> cases[] = {
        {R"(, "_maxPullTime": 0)", "_maxPullTime"},
        {R"(, "_minPullSpeed": 0)", "_minPullSpeed"},
        {R"(, "_maxDistance": -1)", "_maxDistance"},
        {R"(, "_scaleDownThreshold": -1)", "_scaleDownThreshold"},
        {R"(, "_powerActivationDelay": -1)", "_powerActivationDelay"},
    };
    for (const auto& [fields, field] : cases) {
        Engine::Scene* scene = Engine::SceneManager::CreateScene("Bad");
        // The fields go into the SoulAbsorber and so begin with a comma, as in LoadPlayer. The
        // references all name objects in this small scene, which leaves the one setting as the
        // reason for the load to fail.
        const auto loaded = Engine::Data::LoadSceneText(
            std::string(R"({"objects": [{"name": "Input", "components": [{"type": "FullScreenInput"}]},
              {"name": "Bar", "components": [{"type": "ProgressBarUI"}]},
              {"name": "Player", "components": [{"type": "SoulAbsorber", "_powersController": "Player",
               "_input": "Input", "_soulDestination": "Player")") +
                fields + "}, " + R"({"type": "PlayerPowersController", "_defaultHands": "Input",
               "_handsParent": "Input", "_progressBar": "Bar"}]}]})",
            "bad.json", *scene);
        ASSERT_FALSE(loaded) << fields;
        EXPECT_NE(loaded.Error().find("Player"), std::string::npos) << loaded.Error();
        EXPECT_NE(loaded.Error().find(field), std::string::npos) << loaded.Error();
        // Frees the scene name, since the next case creates a scene called "Bad" again.
        Engine::SceneManager::UnloadScene("Bad");
    }
}
