/*
 * Drives the level progress handler and the kill counter with hub events alone, without a level
 * scene. The fixture puts the handler in a bare scene and gives it a list of ten levels; the tests
 * set the profile's indices, publish the events of a win or a loss and compare the profile in
 * memory and on disk. Events take effect before Publish returns, so most checks need no step.
 * Steps matter for saving, where a second save in the same frame waits for the next one, and for
 * destroyed objects.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/core/Hub.h"
#include "game/levels/LevelProgressHandler.h"
#include "game/levels/StatsTracker.h"
#include "game/profile/PlayerDataFormat.h"
#include "game/profile/SaveFile.h"
#include "tests/game/levels/LevelsFixture.h"

#include <csignal>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Data::Hub;
using LevelsTest::LevelsFixture;
using Profile::PlayerProfile;

class LevelProgressHandlerTests : public LevelsFixture {
protected:
    void SetUp() override {
        LevelsFixture::SetUp();
        PlayerProfile::Init();
        Scene = Engine::SceneManager::CreateScene("main");
        Handler = Engine::GameObject::Create("Flow", Scene)->AddComponent<Levels::LevelProgressHandler>();
        SetLevels(10);
    }
    void SetLevels(int n) {
        // The same LevelData n times over: these tests look at indices, so just the length of the
        // list matters.
        std::vector<const Data::Levels::LevelData*> levels(static_cast<std::size_t>(n), &Level);
        List.Set(levels);
        Handler->SetLevelList(&List);
    }
    void SetIndices(int max, int actual, int visual) {
        PlayerProfile::SetMaxActualLevelIndex(max);
        PlayerProfile::SetActualLevelIndex(actual);
        PlayerProfile::SetVisualLevelIndex(visual);
    }
    void Win() {
        // A whole level in one call, start included, because progress and finish don't count
        // before a start. The handler has moved the indices on by the time this returns.
        Hub::LevelStarted.Publish();
        Hub::LevelProgressChanged.Publish(1.0f);
        Hub::PlayerFinished.Publish();
    }
    // The profile as it is on disk.
    Profile::PlayerData Saved() const {
        // Reads the file, not the profile in memory, so it shows what a restart would find. The
        // limit is 1 << 20 bytes, 1 MiB.
        const auto file = Profile::SaveFile::ReadWhole(PlayerProfile::FullPath(), 1 << 20);
        // EXPECT, since ASSERT can't be used in a function that returns a value; a failed read
        // goes on to return a default record.
        EXPECT_TRUE(file.Exists && file.Read);
        const auto record = Profile::PlayerDataFormat::Read(file.Bytes);
        EXPECT_TRUE(record);
        return record ? record.Value() : Profile::PlayerData{};
    }

    Engine::Scene* Scene = nullptr;
    Levels::LevelProgressHandler* Handler = nullptr;
    Data::Levels::LevelData Level;
    Data::Levels::LevelList List;
};

TEST_F(LevelProgressHandlerTests, AStartedLevelIsWonOnceProgressAndFinishHaveBothArrived) {
    struct Case {
        const char* Name;
        std::vector<std::string> Steps; // "start", "p<value>", "finish", "attack"
        std::vector<std::string> Expected;
    };
    // A win needs start, progress of 1 and finish, the last two in either order. The first outcome
    // ends the level, so a later attack or finish changes nothing until the next start.
    const Case cases[] = {
        {"progress then finish", {"start", "p1", "finish"}, {"LevelComplete"}},
        {"finish then progress", {"start", "finish", "p1"}, {"LevelComplete"}},
        {"finish below 1", {"start", "p0.75", "finish"}, {}},
        {"not started", {"p1", "finish", "attack"}, {}},
        {"attack after a win", {"start", "p1", "finish", "attack"}, {"LevelComplete"}},
        {"win after a loss", {"start", "attack", "p1", "finish"}, {"LevelFailed"}},
        {"lobby while running", {"start", "lobby", "attack"}, {}},
        {"a finish is forgotten at the next start",
         {"start", "finish", "attack", "start", "p1"},
         {"LevelFailed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears the progress left by the case before; a leftover 1 would turn "finish below 1" or
        // the last case into a win.
        Hub::LevelProgressChanged.Publish(0.0f);
        std::vector<std::string> seen;
        Engine::DisposableGroup subs;
        Hub::LevelComplete.Subscribe([&] { seen.emplace_back("LevelComplete"); }).AddTo(subs);
        Hub::LevelFailed.Subscribe([&] { seen.emplace_back("LevelFailed"); }).AddTo(subs);
        for (const std::string& step : c.Steps) {
            if (step == "start") {
                Hub::LevelStarted.Publish();
            } else if (step == "finish") {
                Hub::PlayerFinished.Publish();
            } else if (step == "attack") {
                Hub::EnemyAttack.Publish();
            } else if (step == "lobby") {
                Hub::RequestLobbyTransition.Publish();
            } else {
                // What is left is a progress step: "p0.75" drops its first letter and publishes
                // 0.75.
                Hub::LevelProgressChanged.Publish(std::stof(step.substr(1)));
            }
        }
        EXPECT_EQ(seen, c.Expected);
        // Some cases leave the level running, such as the finish below 1. Going to the lobby ends
        // it without an outcome, and the step starts a new frame for the next case.
        Hub::RequestLobbyTransition.Publish();
        TestHarness::Step();
    }
}

TEST_F(LevelProgressHandlerTests, AWinMovesTheIndicesOnAndLevelCompleteListenersSeeTheOldOnes) {
    SetIndices(3, 3, 3);
    int seenActual = -1;
    Engine::Subscription sub =
        Hub::LevelComplete.Subscribe([&] { seenActual = PlayerProfile::ActualLevelIndex(); });
    Win();
    EXPECT_EQ(seenActual, 3);
    EXPECT_EQ(PlayerProfile::MaxActualLevelIndex(), 4);
    EXPECT_EQ(PlayerProfile::ActualLevelIndex(), 4);
    EXPECT_EQ(PlayerProfile::VisualLevelIndex(), 4);

    // Next in list order follows the highest level reached, not the one played.
    SetIndices(5, 1, 7);
    Win();
    EXPECT_EQ(PlayerProfile::ActualLevelIndex(), 6);
    EXPECT_EQ(PlayerProfile::VisualLevelIndex(), 8);
}

TEST_F(LevelProgressHandlerTests, AfterTheWholeListLevelsAreDrawnAtRandomButNeverTheOneJustWon) {
    // A fixed seed makes the draws the same on each run.
    Engine::Random::SetSeed(11);
    // Ten levels with the highest index at 9 means the whole list has been reached. The level just
    // won is tried at the end of the list and in its middle, so that a draw skipping just one of
    // the two is caught.
    for (const int justWon : {9, 4}) {
        std::set<int> drawn;
        for (int i = 0; i < 200; ++i) {
            SetIndices(9, justWon, 20);
            Win();
            EXPECT_EQ(PlayerProfile::MaxActualLevelIndex(), 9);
            EXPECT_EQ(PlayerProfile::VisualLevelIndex(), 21);
            drawn.insert(PlayerProfile::ActualLevelIndex());
        }
        // Nine of ten indices come up in 200 draws, so no level other than the one just won is
        // shut out.
        EXPECT_EQ(drawn.size(), 9u);
        EXPECT_EQ(drawn.count(justWon), 0u);
    }
    // With a single level there is nothing else to draw, so the same one has to come again; the
    // shown number still climbs, from 5 to 7 in two wins.
    SetLevels(1);
    SetIndices(0, 0, 5);
    Win();
    Win();
    EXPECT_EQ(PlayerProfile::ActualLevelIndex(), 0);
    EXPECT_EQ(PlayerProfile::VisualLevelIndex(), 7);
}

TEST_F(LevelProgressHandlerTests, TheEndOfALevelIsSavedWithTheNewIndices) {
    SetIndices(0, 0, 0);
    Win();
    EXPECT_EQ(Saved().ActualLevelIndex, 1);
    EXPECT_EQ(Saved().VisualLevelIndex, 1);

    // A LevelComplete listener saved first, in the same frame, with the old indices: the handler's
    // save follows in the next frame.
    TestHarness::Step();
    Engine::Subscription early = Hub::LevelComplete.Subscribe([] { PlayerProfile::SaveData(); });
    Win();
    // The file still has index 1, written by the listener before the indices moved. Memory is at 2
    // already and the pending save brings the file up to it.
    EXPECT_EQ(Saved().ActualLevelIndex, 1);
    EXPECT_TRUE(PlayerProfile::SavePending());
    TestHarness::Step();
    EXPECT_EQ(Saved().ActualLevelIndex, 2);
    EXPECT_FALSE(PlayerProfile::SavePending());
    early.Dispose();

    // A loss saves too (it keeps the indices, but whatever else changed in the level).
    TestHarness::Step();
    PlayerProfile::SetKillings(12);
    Hub::LevelStarted.Publish();
    Hub::EnemyAttack.Publish();
    EXPECT_EQ(Saved().Killings, 12);
}

TEST_F(LevelProgressHandlerTests, AWinSurvivesTheProcessBeingKilledRightAfterIt) {
    SetIndices(2, 2, 2);
    // The child gets a copy of the memory but writes to the same save file. It dies by SIGKILL, so
    // no destructor, exit handler or later frame can save for it: what the parent reads was on
    // disk when the win returned.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Win();
        ::kill(::getpid(), SIGKILL);
        ::_exit(0); // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The signal number below has a meaning only if the child was ended by a signal.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    // The parent's own profile still holds the old indices, as the win happened in the child; it
    // has to be dropped and read from the file again.
    PlayerProfile::ResetForTests();
    PlayerProfile::Init();
    EXPECT_FALSE(PlayerProfile::IsFirstLaunch());
    EXPECT_EQ(PlayerProfile::ActualLevelIndex(), 3);
    EXPECT_EQ(PlayerProfile::MaxActualLevelIndex(), 3);
    EXPECT_EQ(PlayerProfile::VisualLevelIndex(), 3);
}

TEST_F(LevelProgressHandlerTests, TheStatsTrackerCountsEveryDeathAndTheKillsOfTheLevel) {
    PlayerProfile::SetKillings(5);
    auto* tracker = Engine::GameObject::Create("Stats", Scene)->AddComponent<Player::StatsTracker>();
    // Held weakly, so the test can see that the object is gone without touching a dead pointer.
    Engine::Weak<Engine::GameObject> second(Engine::GameObject::Create("Stats 2", Scene));
    second.Get()->AddComponent<Player::StatsTracker>();
    EXPECT_EQ(tracker->KillingsBeforeLevel(), 5);

    Hub::EnemyDied.Publish(nullptr); // between levels: counts too
    Hub::LevelStarted.Publish();
    for (int i = 0; i < 3; ++i) {
        Hub::EnemyDied.Publish(nullptr);
    }
    // 5 to begin with, 1 between the levels and 3 in the level make 9. A second subscribed tracker
    // would have doubled the deaths.
    EXPECT_EQ(PlayerProfile::Killings(), 9); // the second tracker never subscribed
    // The start of the level takes the count anew, 6 by then, so 9 - 6 leaves the 3 kills of this
    // level.
    EXPECT_EQ(PlayerProfile::Killings() - Player::StatsTracker::Instance()->KillingsBeforeLevel(), 3);
    TestHarness::Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(Player::StatsTracker::Instance(), tracker);
}

} // namespace
