// The testers' options acting on the real profile, hub, level flow and enemies.
#include "engine/core/Scene.h"
#include "engine/ui/Registration.h"
#include "engine/ui/Text.h"
#include "game/core/Hub.h"
#include "game/debug/DebugOptions.h"
#include "game/ui/Registration.h"
#include "tests/game/levels/LevelSceneFixture.h"

#include <atomic>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

using Debug::DebugOptions;
using Profile::PlayerProfile;

class DebugOptionsTests : public LevelsTest::LevelsFixture {
protected:
    void SetUp() override {
        LevelsFixture::SetUp();
        Engine::UI::RegisterTypes();
        UI::RegisterTypes();
        // Current() gives out one shared object, so a level number set by one test would otherwise
        // still be there in the next.
        DebugOptions::Current().SetLevelToLoad(1);
    }
    // The level flow of the main scene and three levels; returns once the first level is loaded.
    void StartThreeLevels() {
        WriteList({"a", "b", "c"});
        WriteMain();
        ASSERT_NE(StartGame(), nullptr);
    }
    // Steps until the spawner has swapped in a level scene again after a transition.
    void StepUntilLoaded(const TestHarness::HubRecorder& hub, int generated) {
        for (int i = 0; i < 30 && hub.Count("LevelGenerationCompleted") < generated; ++i) {
            TestHarness::Step();
        }
        ASSERT_EQ(hub.Count("LevelGenerationCompleted"), generated);
    }
    // Looks in list order and returns the first level found, or an empty string if none is loaded.
    // An answer of "c" therefore also shows that a and b have been unloaded.
    static std::string LoadedLevel() {
        for (const char* name : {"a", "b", "c"}) {
            if (Engine::SceneManager::GetSceneByName(name) != nullptr) {
                return name;
            }
        }
        return "";
    }
};

TEST_F(DebugOptionsTests, CurrencyEntriesChangeTheBalanceAndRefreshEveryCounter) {
    // One counter follows the balance, the other only the forced refresh.
    Engine::Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [
        {"name": "Follow", "components": [{"type": "RectTransform"}, {"type": "Text"},
          {"type": "SoftCurrencyPanel", "_valueText": "Follow"}]},
        {"name": "Forced", "components": [{"type": "RectTransform"}, {"type": "Text"},
          {"type": "SoftCurrencyPanel", "_valueText": "Forced", "_updateByDefault": false}]}]})");
    ASSERT_NE(scene, nullptr);
    const auto shown = [&](const char* name) {
        return scene->Find(name)->GetComponent<Engine::UI::Text>()->GetText();
    };
    constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
    struct Case {
        std::int64_t Before;
        bool Add;
        std::int64_t After;
        const char* Shown;
    };
    // Removing stops at zero, so 300 - 1000 gives 0. Adding stops at the largest 64-bit value, so
    // Max - 10 + 1000 gives Max and does not wrap to a negative balance.
    for (const Case& c :
         {Case{0, true, 1000, "1000"}, Case{300, false, 0, "0"}, Case{2500, false, 1500, "1500"},
          Case{Max - 10, true, Max, "9223372036854775807"}}) {
        SCOPED_TRACE(c.Before);
        // Set before the recorder exists, so that the events of this change stay out of the exact
        // list compared below.
        PlayerProfile::SetSoftCurrency(c.Before);
        TestHarness::HubRecorder hub;
        c.Add ? DebugOptions::Current().Add1000() : DebugOptions::Current().Remove1000();
        EXPECT_EQ(PlayerProfile::SoftCurrency(), c.After);
        // The order counts too: the balance change is announced first, then the forced refresh.
        EXPECT_EQ(hub.Events(),
                  (std::vector<std::string>{"SoftCurrencyChanged", "ForceRefreshSoftCurrency"}));
        EXPECT_EQ(shown("Follow"), c.Shown);
        EXPECT_EQ(shown("Forced"), c.Shown);
    }
}

TEST_F(DebugOptionsTests, ReturnAndLoadLevelRewriteTheIndicesAndTheSpawnerLoadsThatLevel) {
    StartThreeLevels();
    struct Case {
        const char* Name;
        std::int32_t MaxBefore;    // for Return
        std::uint32_t LevelToLoad; // for LoadLevel (0: use Return)
        std::int32_t Index;        // the actual and visual index afterwards
        std::int32_t Max;          // the furthest index, which the spawner keeps inside the list
        const char* Scene;
    };
    // Return goes one back from the furthest index and stays within 0 to 19, so 2 gives 1 and 25
    // gives 19. LoadLevel counts from 1, so 3 gives index 2, and 0 is held at index 0. An index
    // past the three levels is kept as written while the last level is loaded: 19 and 8 both give
    // c, with the furthest index cut to 2.
    const Case cases[] = {
        {"Return at 0 stays", 0, 0, 0, 0, "a"},          {"Return at 2", 2, 0, 1, 1, "b"},
        {"Return at 25 stops at 19", 25, 0, 19, 2, "c"}, {"LoadLevel 3", 0, 3, 2, 2, "c"},
        {"LoadLevel 0 asks for -1", 0, 0, 0, 0, "a"},    {"LoadLevel past the list", 0, 9, 8, 2, "c"},
    };
    TestHarness::HubRecorder hub;
    int generated = 0; // transitions; the first level was generated before the recorder
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // No case ends at 5, so the checks below can pass only if the option itself rewrote both
        // indices.
        PlayerProfile::SetVisualLevelIndex(5);
        PlayerProfile::SetActualLevelIndex(5);
        // The name picks the option to call, because a LevelToLoad of 0 is also a LoadLevel case
        // of its own.
        const bool load = std::string_view(c.Name).starts_with("LoadLevel");
        if (load) {
            DebugOptions::Current().SetLevelToLoad(c.LevelToLoad);
            DebugOptions::Current().LoadLevel();
        } else {
            PlayerProfile::SetMaxActualLevelIndex(c.MaxBefore);
            DebugOptions::Current().Return();
        }
        // Read before any step, so the furthest index has already been cut to the list by the time
        // the option returns.
        EXPECT_EQ(PlayerProfile::MaxActualLevelIndex(), c.Max);
        EXPECT_EQ(PlayerProfile::ActualLevelIndex(), c.Index);
        EXPECT_EQ(PlayerProfile::VisualLevelIndex(), c.Index);
        // Each call asks for exactly one transition, even when the level stays the same.
        EXPECT_EQ(hub.Count("RequestLobbyTransition"), ++generated);
        StepUntilLoaded(hub, generated);
        EXPECT_EQ(LoadedLevel(), c.Scene);
        EXPECT_EQ(PlayerProfile::VisualLevelIndex(), c.Index) << "the number shown counts from it";
    }
}

TEST_F(DebugOptionsTests, CompleteAndFailActOnlyOnAStartedLevel) {
    StartThreeLevels();
    TestHarness::HubRecorder hub;
    // The level is loaded, but LevelStarted has not been published, so neither option may do
    // anything.
    DebugOptions::Current().Complete();
    DebugOptions::Current().Fail();
    EXPECT_EQ(hub.Count("LevelComplete"), 0);
    EXPECT_EQ(hub.Count("LevelFailed"), 0);
    EXPECT_EQ(PlayerProfile::ActualLevelIndex(), 0);

    Data::Hub::LevelStarted.Publish();
    // Drops LevelStarted from the record, so that the first event seen below comes from Complete.
    hub.Clear();
    DebugOptions::Current().Complete();
    EXPECT_EQ(hub.Events().front(), "LevelProgressChanged");
    EXPECT_EQ(hub.Count("PlayerFinished"), 1);
    EXPECT_EQ(hub.Count("LevelComplete"), 1);
    EXPECT_EQ(PlayerProfile::ActualLevelIndex(), 1);
    DebugOptions::Current().Fail();
    EXPECT_EQ(hub.Count("LevelFailed"), 0) << "the won level is over";

    // The win ended the level, so it must be started again before Fail can act. Of the two calls
    // only the first counts, and a loss leaves the level index at 1.
    Data::Hub::LevelStarted.Publish();
    DebugOptions::Current().Fail();
    DebugOptions::Current().Fail();
    EXPECT_EQ(hub.Count("LevelFailed"), 1);
    EXPECT_EQ(PlayerProfile::ActualLevelIndex(), 1);
}

TEST_F(DebugOptionsTests, LevelToLoadRaisesPropertyChangedOnChangesToCurrentListeners) {
    DebugOptions& options = DebugOptions::Current();
    std::vector<std::string> heard;
    // Zero stands for "not added yet", which lets the first listener add the late one only once.
    DebugOptions::HandlerId late = 0;
    DebugOptions::HandlerId self = 0;
    const DebugOptions::HandlerId first =
        options.AddPropertyChanged([&](const DebugOptions& sender, std::string_view p) {
            EXPECT_EQ(&sender, &options);
            heard.push_back("first " + std::string(p));
            if (late == 0) { // added mid-raise: heard from the next raise on
                late = options.AddPropertyChanged([&](const DebugOptions&, std::string_view q) {
                    heard.push_back("late " + std::string(q));
                });
            }
        });
    // The listener captures self by reference and reads it during the raise, when the id has
    // already been assigned.
    self = options.AddPropertyChanged([&](const DebugOptions&, std::string_view p) {
        heard.push_back("self " + std::string(p));
        options.RemovePropertyChanged(self); // removes itself mid-raise
    });
    options.SetLevelToLoad(4);
    options.SetLevelToLoad(4); // unchanged: nothing
    options.SetLevelToLoad(5);
    // Setting 4 reaches first and self; late joins during that raise and hears nothing yet. The
    // repeated 4 is silent. Setting 5 reaches first and late, since self has gone.
    EXPECT_EQ(heard, (std::vector<std::string>{"first LevelToLoad", "self LevelToLoad", "first LevelToLoad",
                                               "late LevelToLoad"}));
    options.RemovePropertyChanged(first);
    options.RemovePropertyChanged(late);
    options.RemovePropertyChanged(12345); // never listed
    heard.clear();
    options.SetLevelToLoad(6);
    EXPECT_TRUE(heard.empty());

    // Threads adding and removing at once lose no listener and keep no removed one.
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    // Sized before the threads start, and each thread appends only to its own list, so the lists
    // need no lock. The shared counter is atomic.
    std::vector<std::vector<DebugOptions::HandlerId>> kept(4);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                const DebugOptions::HandlerId id =
                    options.AddPropertyChanged([&](const DebugOptions&, std::string_view) { ++calls; });
                // Even rounds remove their listener again and odd ones keep it: 4 threads with 100
                // kept each leave 400.
                if (i % 2 == 0) {
                    options.RemovePropertyChanged(id);
                } else {
                    kept[static_cast<std::size_t>(t)].push_back(id);
                }
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    // Raises the event directly, with no change of value. The earlier listeners are gone, so each
    // kept one adds exactly one call.
    options.OnPropertyChanged("LevelToLoad");
    EXPECT_EQ(calls.load(), 400);
    for (const auto& ids : kept) {
        for (DebugOptions::HandlerId id : ids) {
            // The listeners refer to this test's local counter while the options object is shared,
            // so all must be removed before the test ends.
            options.RemovePropertyChanged(id);
        }
    }
    calls = 0;
    options.OnPropertyChanged("LevelToLoad");
    EXPECT_EQ(calls.load(), 0);
}

class DebugKillTests : public LevelsTest::LevelSceneFixture {};

TEST_F(DebugKillTests, KillFinishesTheLivingEnemiesOfTheCurrentPointOnly) {
    EXPECT_EQ(DebugOptions::Current().Kill(), 0) << "no level";
    WriteGameMain();
    // Three points with three, one and no enemies. The lone enemy of the second point shows
    // whether Kill reaches beyond the current one.
    WriteLevels({{"one", LevelsTest::LevelScene({{0, {-7, -7, -7}}, {-10, {-7}}, {-20, {}}})}});
    ASSERT_TRUE(StartLevel());
    // Waits for the point to be activated, so that its enemies are in play before they are
    // gathered.
    ASSERT_TRUE(StepUntil([&] { return Current() != nullptr && Current()->IsActivated(); }, 2.0f));
    const std::vector<Enemies::Enemy*> here = EnemiesOf(*Current());
    ASSERT_EQ(here.size(), 3u);
    // Damage equal to the current health is enough to kill. One enemy is dead beforehand, so Kill
    // should count 2 of the 3.
    here[0]->TakeDamage(here[0]->CurrentHealth(), Data::ElementType::Other);
    ASSERT_FALSE(here[0]->IsAlive());
    // Made after that first death, so its EnemyDied is not in the count.
    TestHarness::HubRecorder hub;
    EXPECT_EQ(DebugOptions::Current().Kill(), 2);
    EXPECT_EQ(hub.Count("EnemyDied"), 2) << "the dead one dies no second time";
    for (const Enemies::Enemy* e : here) {
        EXPECT_FALSE(e->IsAlive());
    }
    std::vector<Enemies::Enemy*> all;
    Engine::FindObjectsOfType(all, true);
    // Dead enemies are still found, so the total stays at 3 + 1 and the survivor has to be counted
    // by IsAlive.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const Enemies::Enemy* e) { return e->IsAlive(); }), 1)
        << "the next point's enemy lives";
}

} // namespace
