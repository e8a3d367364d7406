// Coin counters following the profile, their count-up, and the flying-coin bursts over a real
// canvas and pool.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/tween/Registration.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Registration.h"
#include "engine/ui/Text.h"
#include "game/core/Hub.h"
#include "game/core/UpdateSystem.h"
#include "game/pooling/Registration.h"
#include "game/profile/PlayerProfile.h"
#include "game/ui/FlightCoin.h"
#include "game/ui/FlightCoinFX.h"
#include "game/ui/Registration.h"
#include "game/ui/SoftCurrencyPanel.h"
#include "tests/support/GameHarness.h"
#include "tests/support/HubRecorder.h"
#include "tests/support/TempAssetRoot.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Profile::PlayerProfile;
using UI::SoftCurrencyPanel;

// Scenes here are built from JSON strings. The temporary folder is the asset root, and its data
// subfolder is the persistent data path. The profile is reset both before and after a test, so a
// balance set in one test can't show up in the next.
class CoinUI : public testing::Test {
protected:
    CoinUI() : _root("coin_ui_tests") {}
    // Component types are registered before a test loads its scene, because the JSON names
    // components by type string. The asset root must also be set here, since FlyingCoins refers to
    // its coin template by a path relative to that root.
    void SetUp() override {
        TestHarness::ResetGame();
        Engine::UI::RegisterTypes();
        Engine::Tween::RegisterTypes();
        Pooling::RegisterTypes();
        UI::RegisterTypes();
        Engine::Platform::Screen::SetSize(1080, 1920);
        Engine::Data::AssetDatabase::SetRoot(_root.Path().string());
        Engine::Application::SetPersistentDataPath((_root.Path() / "data").string());
        PlayerProfile::ResetForTests();
    }
    void TearDown() override {
        TestHarness::ResetWorld();
        PlayerProfile::ResetForTests();
    }
    Engine::Scene* Load(const std::string& objects) {
        return TestHarness::LoadSceneJson(R"({"objects": [)" + objects + "]}");
    }
    // Gives null when the scene failed to load or has no object at the path, so a test can check
    // one pointer with ASSERT_NE instead of checking each step.
    template <typename T>
    static T* Find(Engine::Scene* scene, const std::string& path) {
        Engine::GameObject* o = scene != nullptr ? scene->Find(path) : nullptr;
        return o != nullptr ? o->GetComponent<T>() : nullptr;
    }
    // The counter's text sits on the panel's own object, so _valueText is simply the object's
    // name. The fields string is pasted in right after that value and must therefore start with a
    // comma, or be empty for the defaults.
    static std::string Panel(const std::string& name, const std::string& fields) {
        return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform"}, {"type": "Text"},
            {"type": "SoftCurrencyPanel", "_valueText": ")" +
               name + "\"" + fields + "}]}";
    }
    // The named object must exist and carry a Text, as the result of Find is used without a check.
    static std::string Shown(Engine::Scene* scene, const std::string& name) {
        return Find<Engine::UI::Text>(scene, name)->GetText();
    }

    Testing::TempAssetRoot _root;
};

TEST_F(CoinUI, CountersFollowTheBalanceOrOnlyTheForcedRefresh) {
    PlayerProfile::SetSoftCurrency(5);
    Engine::Scene* scene = Load(Panel("Follow", "") + "," + Panel("Still", R"(, "_updateByDefault": false)"));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Shown(scene, "Follow"), "5") << "shows the balance when enabled";
    EXPECT_EQ(Shown(scene, "Still"), "");

    PlayerProfile::SetSoftCurrency(7);
    EXPECT_EQ(Shown(scene, "Follow"), "7");
    EXPECT_EQ(Shown(scene, "Still"), "");
    // Switching both objects off and on runs their enable path again. Follow refreshes there,
    // while Still has _updateByDefault off and must wait for the forced refresh below, even though
    // the balance is already 7.
    for (const char* name : {"Follow", "Still"}) {
        scene->Find(name)->SetActive(false);
        scene->Find(name)->SetActive(true);
    }
    EXPECT_EQ(Shown(scene, "Still"), "") << "no refresh when enabled";

    Data::Hub::ForceRefreshSoftCurrency.Publish();
    EXPECT_EQ(Shown(scene, "Still"), "7");

    // A negative balance is stored as 0, and the counter shows the stored value rather than the
    // one passed in.
    PlayerProfile::SetSoftCurrency(-1000);
    EXPECT_EQ(PlayerProfile::SoftCurrency(), 0);
    EXPECT_EQ(Shown(scene, "Follow"), "0");
}

TEST_F(CoinUI, CountUpHoldsThenCountsToTheBalanceAndCompletes) {
    Engine::Scene* scene = Load(Panel("Counter", ""));
    auto* panel = Find<SoftCurrencyPanel>(scene, "Counter");
    ASSERT_NE(panel, nullptr);
    int completed = 0;
    panel->Own(panel->AnimationComplete.Subscribe([&](Engine::Unit) { ++completed; }));
    const float dt = 1.0f / 60.0f;

    // AtHalf is the number expected halfway through the count: the balance less half of what was
    // added.
    struct Case {
        std::int64_t Balance, Added, AtHalf;
    };
    // With a balance of 110 and 100 added, the counter holds at 10 for 0.4 s, then counts for 0.8
    // s. At 0.35 s it still reads 10, at 0.8 s it is near 10 + 50 = 60, and by 1.22 s it reads
    // 110. The second case adds nothing: the number stays at 40, yet completion must still be
    // reported once.
    for (const Case& c : {Case{110, 100, 60}, Case{40, 0, 40}}) {
        PlayerProfile::SetSoftCurrency(c.Balance);
        completed = 0;
        panel->AnimateValuesToProfile(c.Added);
        TestHarness::StepSeconds(0.35f, dt);
        EXPECT_EQ(Shown(scene, "Counter"), std::to_string(c.Balance - c.Added)) << "still during the delay";
        TestHarness::StepSeconds(0.45f, dt); // 0.4 s into the count
        // The count climbs 100 in 0.8 s, about 2 per frame at 1/60 s, so the tolerance allows for
        // roughly one frame of drift.
        EXPECT_NEAR(std::stod(Shown(scene, "Counter")), static_cast<double>(c.AtHalf), 2.0);
        EXPECT_EQ(completed, 0);
        TestHarness::StepSeconds(0.42f, dt);
        EXPECT_EQ(Shown(scene, "Counter"), std::to_string(c.Balance));
        EXPECT_EQ(completed, 1) << "after 1.2 s, once";
        // Running on past the end shows that completion isn't reported again.
        TestHarness::StepSeconds(0.2f, dt);
        EXPECT_EQ(completed, 1);
    }
}

class FlyingCoins : public CoinUI {
protected:
    void SetUp() override {
        CoinUI::SetUp();
        _root.Write("templates/FlightCoin.json", R"({"root": {"name": "FlightCoin", "components": [
            {"type": "RectTransform", "_sizeDelta": [20, 20]}, {"type": "FlightCoin"}]}})");
    }
    // Builds a pool, a full-screen canvas and one effect whose settings can be extended through
    // fields, which needs a leading comma as in Panel. The subscription is made before DoAnimation
    // is called, so _completed counts from the first burst. The result is null if the scene or
    // effect is missing.
    UI::FlightCoinFX* LoadEffect(const std::string& fields) {
        _scene = Load(R"({"name": "Pools", "components": [{"type": "GenericPooler"}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform",
             "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]}], "children": [
            {"name": "Start", "components": [{"type": "RectTransform", "_anchoredPosition": [0, -600]}]},
            {"name": "Counter", "components": [{"type": "RectTransform", "_anchoredPosition": [300, 800]}]},
            {"name": "Flights", "components": [{"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1],
               "_sizeDelta": [0, 0]}]},
            {"name": "Effect", "components": [{"type": "FlightCoinFX", "_coinPrefab": "templates/FlightCoin.json",
               "_coinStart": "Canvas/Start", "_coinDestination": "Canvas/Counter",
               "_attachToTrm": "Canvas/Flights")" +
                      fields + "}]}]}");
        auto* fx = Find<UI::FlightCoinFX>(_scene, "Canvas/Effect");
        if (fx != nullptr) {
            fx->Own(fx->Complete.Subscribe([this](Engine::Unit) { ++_completed; }));
        }
        return fx;
    }
    // The false argument leaves out inactive objects, so coins that are back in the pool don't
    // count as flying.
    std::vector<UI::FlightCoin*> Flying() const {
        std::vector<UI::FlightCoin*> all;
        Engine::FindObjectsOfType(all, false);
        return all;
    }
    glm::vec2 ScreenOf(const std::string& path) const {
        const Engine::UI::UiRect r = Find<Engine::UI::RectTransform>(_scene, path)->ScreenRect();
        return r.Center();
    }

    Engine::Scene* _scene = nullptr;
    int _completed = 0;
};

TEST_F(FlyingCoins, BurstLeavesInBatchesAndEveryImageLandsOnItsTarget) {
    UI::FlightCoinFX* fx = LoadEffect("");
    ASSERT_NE(fx, nullptr);
    // Recording starts before the burst so that no landing is missed.
    TestHarness::HubRecorder hub;
    fx->DoAnimation();
    const float dt = 1.0f / 60.0f;
    TestHarness::Step(1, dt);
    EXPECT_EQ(fx->SpawnedCoins(), 5) << "the first batch on the first frame";
    const std::vector<UI::FlightCoin*> first = Flying();
    ASSERT_EQ(first.size(), 5u);
    const glm::vec2 start = ScreenOf("Canvas/Start");
    for (UI::FlightCoin* coin : first) {
        // Coins are scattered up to 100 pixels from the start on either axis, with half a pixel
        // allowed for rounding. One frame in, they are still in their 0.1 s fade-in, so this
        // measures the scatter and not the flight.
        const glm::vec2 at = coin->Owner().GetComponent<Engine::UI::RectTransform>()->ScreenRect().Center();
        EXPECT_LE(std::abs(at.x - start.x), 100.5f);
        EXPECT_LE(std::abs(at.y - start.y), 100.5f);
    }
    // About 0.47 s in, four batches of five have left and Complete has fired, though 15 coins are
    // still in the air. Complete therefore marks the end of spawning, while CoinFlightComplete is
    // published per landing.
    TestHarness::StepSeconds(0.45f, dt);
    EXPECT_EQ(fx->SpawnedCoins(), 20);
    EXPECT_EQ(_completed, 1);
    EXPECT_EQ(hub.Count("CoinFlightComplete"), 5) << "the first batch landed after 0.1 s + about 0.3 s";

    // The target moves mid-flight; the images follow it.
    Find<Engine::UI::RectTransform>(_scene, "Canvas/Counter")->SetAnchoredPosition({-200, 700});
    TestHarness::StepSeconds(0.5f, dt);
    EXPECT_EQ(hub.Count("CoinFlightComplete"), 20);
    EXPECT_TRUE(Flying().empty()) << "all back in the pool";
    EXPECT_EQ(_completed, 1);
}

TEST_F(FlyingCoins, ImageWaitsAtItsStartThenMovesStraightToTheTarget) {
    UI::FlightCoinFX* fx = LoadEffect(R"(, "_coinsToSpawn": 1, "_durationPerCoin": 1)");
    ASSERT_NE(fx, nullptr);
    fx->DoAnimation();
    TestHarness::Step(1, 0.02f);
    // The at call throws if nothing was spawned, so the test fails here instead of reading past
    // the end of an empty list.
    UI::FlightCoin* coin = Flying().at(0);
    auto* rect = coin->Owner().GetComponent<Engine::UI::RectTransform>();
    const glm::vec2 from = rect->ScreenRect().Center();
    // This brings the total to 0.08 s, just short of the 0.1 s fade-in.
    TestHarness::StepSeconds(0.06f, 0.02f);
    EXPECT_NEAR(glm::distance(rect->ScreenRect().Center(), from), 0.0f, 0.01f) << "still in its fade-in";
    // Half way through its flight (its duration spread is at most 0.02 s).
    TestHarness::StepSeconds(0.04f + coin->Duration() * 0.5f, 0.02f);
    const glm::vec2 to = ScreenOf("Canvas/Counter");
    const glm::vec2 at = rect->ScreenRect().Center();
    const glm::vec2 path = to - from;
    // Projects the coin's offset onto the line from its own scattered start to the target, giving
    // 0 at the start and 1 on arrival. For a path of (300, 1400) and an offset of (150, 700) this
    // is 1025000 / 2050000 = 0.5. The check after it measures how far the coin strays sideways
    // from that line.
    const float along = glm::dot(at - from, path) / glm::dot(path, path);
    EXPECT_NEAR(along, 0.5f, 0.05f);
    EXPECT_NEAR(glm::distance(from + along * path, at), 0.0f, 0.5f) << "on the straight line";
}

TEST_F(FlyingCoins, RestartLeavesEarlierImagesFlyingAndCleanupTakesOnlyTheCurrentOnes) {
    UI::FlightCoinFX* fx = LoadEffect(R"(, "_coinsToSpawn": 5, "_durationPerCoin": 1)");
    ASSERT_NE(fx, nullptr);
    TestHarness::HubRecorder hub;
    fx->DoAnimation();
    TestHarness::Step(1);
    // The first five coins are already in flight. Starting again begins a new burst without
    // recalling them, which is why ten are flying below.
    fx->DoAnimation();
    TestHarness::StepSeconds(0.15f); // the next burst waits out the pause after the last batch
    EXPECT_EQ(Flying().size(), 10u);
    EXPECT_EQ(_completed, 2);
    Data::Hub::Cleanup.Publish();
    EXPECT_EQ(Flying().size(), 5u) << "only the current burst is taken back";
    EXPECT_EQ(fx->CoinCount(), 0);
    // Long enough for the 0.1 s fade-in and the flight of about 1 s. The five earlier coins land
    // and are counted, while the five taken back by Cleanup publish no landing.
    TestHarness::StepSeconds(1.3f);
    EXPECT_EQ(hub.Count("CoinFlightComplete"), 5);
    EXPECT_TRUE(Flying().empty());
}

TEST_F(FlyingCoins, NoBatchSizeNeverSpawnsNorCompletes) {
    UI::FlightCoinFX* fx = LoadEffect(R"(, "_coinSpawnBatch": 0)");
    ASSERT_NE(fx, nullptr);
    // Other components may be registered for updates as well, so the test compares against a
    // baseline rather than a fixed number.
    const int before = UpdateSys::UpdateSystem::UpdateCount();
    fx->DoAnimation();
    TestHarness::StepSeconds(1.0f);
    EXPECT_EQ(fx->SpawnedCoins(), 0);
    EXPECT_EQ(_completed, 0);
    EXPECT_EQ(UpdateSys::UpdateSystem::UpdateCount(), before + 1) << "still registered";
    // With a batch size of 0 the burst can't finish by itself, so disabling the object is what
    // ends its update registration. A frame is run before the count is read again.
    fx->Owner().SetActive(false);
    TestHarness::Step(1);
    EXPECT_EQ(UpdateSys::UpdateSystem::UpdateCount(), before);
}

} // namespace
