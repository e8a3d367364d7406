// Breakable props, kill zones and the coin box: props break once however many hits land, their
// pieces shrink away on the update system's clock, and a box's coin is credited the moment it is
// taken from its pool.
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Hub.h"
#include "game/environment/Box.h"
#include "game/environment/BreakableObstacle.h"
#include "game/environment/Coin.h"
#include "tests/game/environment/EnvironmentFixture.h"
#include "tests/support/TestLog.h"

#include <vector>

namespace {

using Envirnoment::BreakableObstacle;
using Envirnoment::Coin;
using Profile::PlayerProfile;

// Tests of a single crate. LoadCrate has to run before Piece, because Piece looks up its objects
// through `_scene`, which is null until then.
class ObstacleTest : public EnvironmentTest::EnvironmentFixture {
protected:
    // `fields` is pasted into the component's JSON right after `_breakSound`, so it must start
    // with a comma, as the damage settings in the first test do.
    BreakableObstacle* LoadCrate(const std::string& fields = "") {
        _scene = Load(Prop("BreakableObstacle", "Crate", "[0, 0.5, 0]",
                           R"(, "_breakSound": "events/Break.json")" + fields));
        return Find<BreakableObstacle>(_scene, "Crate");
    }
    Engine::GameObject& Piece(int i) const { return *_scene->Find("Crate/P" + std::to_string(i)); }

    Engine::Scene* _scene = nullptr;
};

TEST_F(ObstacleTest, BreaksOnceWhenHealthReachesZeroHoweverManyHitsLand) {
    // The table gives Fire a factor of 0 and Water a factor of 2. Other has no entry, and its hit
    // of 6 further down takes exactly 6, so an unlisted element counts at face value.
    BreakableObstacle* crate = LoadCrate(R"(, "_damageSettings": {"DamageMultipliers": [
        {"Element": "Fire", "Value": 0}, {"Element": "Water", "Value": 2}]})");
    ASSERT_NE(crate, nullptr);
    EXPECT_FLOAT_EQ(crate->CurrentHealth(), 10.0f);

    crate->TakeDamage(1000, Data::ElementType::Fire);
    EXPECT_FALSE(crate->IsBroken()) << "immune to fire";
    // 2 x 2 = 4 is taken from 10, which leaves 6.
    crate->TakeDamage(2, Data::ElementType::Water);
    EXPECT_FLOAT_EQ(crate->CurrentHealth(), 6.0f);
    // Subtracting NaN would leave the health NaN for good, and since comparisons with NaN are
    // false, a later test against zero could not break the crate.
    crate->TakeDamage(std::nanf(""), Data::ElementType::Other);
    EXPECT_FLOAT_EQ(crate->CurrentHealth(), 6.0f) << "a hit that is not a number changes nothing";
    EXPECT_FALSE(Piece(0).ActiveSelf());

    // Health of exactly 0 counts as broken. The two hits that follow would bring it to -6 and then
    // -18 if they were still counted, so the 0 read below shows they were dropped.
    crate->TakeDamage(6, Data::ElementType::Other); // exactly to 0
    crate->TakeDamage(6, Data::ElementType::Other);
    crate->TakeDamage(6, Data::ElementType::Water);
    EXPECT_TRUE(crate->IsBroken());
    EXPECT_FLOAT_EQ(crate->CurrentHealth(), 0.0f) << "hits after the break are ignored";
    // The pulse and the sound are side effects of the break, so a break that ran again for the
    // later hits would raise these counts above one.
    EXPECT_EQ(Engine::Haptics::PulseCount(), 1);
    EXPECT_EQ(InUse(), 1) << "one break sound";
    EXPECT_FALSE(crate->Owner().GetComponent<Engine::Physics::Collider>()->Enabled());
    EXPECT_TRUE(crate->Owner().GetComponent<Engine::Physics::Rigidbody>()->IsKinematic());
    // The intact look goes by disabling the renderer. The pieces are children of the crate, so
    // deactivating the whole crate would hide them too.
    EXPECT_FALSE(crate->Owner().GetComponent<Engine::Render::MeshRenderer>()->Enabled());
    EXPECT_TRUE(Piece(0).ActiveSelf());
    EXPECT_TRUE(Piece(1).ActiveSelf());
}

TEST_F(ObstacleTest, PiecesKeepFullSizeThenShrinkAwayAndAreHidden) {
    BreakableObstacle* crate = LoadCrate();
    ASSERT_NE(crate, nullptr);
    crate->TakeDamage(10, Data::ElementType::Other);
    const float dt = 1.0f / 60.0f;
    // The three times are measured from the break, and each call steps just the difference: full
    // size at 0.78 s, about half at 1.05 s, hidden by 1.32 s. They are not whole multiples of 1/60
    // s (0.78 s is 46.8 frames), which is one reason the half-size check has a tolerance.
    TestHarness::StepSeconds(0.78f, dt);
    EXPECT_FLOAT_EQ(Piece(0).GetTransform().LocalScale().x, 1.0f);
    TestHarness::StepSeconds(1.05f - 0.78f, dt);
    EXPECT_NEAR(Piece(0).GetTransform().LocalScale().x, 0.5f, 0.05f);
    EXPECT_NEAR(Piece(1).GetTransform().LocalScale().y, 0.5f, 0.05f);
    TestHarness::StepSeconds(1.32f - 1.05f, dt);
    EXPECT_FALSE(Piece(0).ActiveSelf());
    EXPECT_FALSE(Piece(1).ActiveSelf());
}

TEST_F(ObstacleTest, DeathTriggerKillsWhatIsDamageableAndSwitchesItsColliderOff) {
    // A crate and a plain body fall into a kill zone.
    Engine::Scene* scene = Load(R"({"name": "Zone", "position": [0, -5, 0], "components": [
            {"type": "BoxCollider", "_size": [20, 2, 20], "_isTrigger": true}, {"type": "DeathTrigger"}]},
        {"name": "Crate", "position": [0, 0, 0], "components": [{"type": "BreakableObstacle", "_maxHealth": 30},
            {"type": "Rigidbody"}, {"type": "BoxCollider", "_size": [1, 1, 1]}]},
        {"name": "Stone", "position": [3, 0, 0], "components": [{"type": "Rigidbody"},
            {"type": "SphereCollider", "_radius": 0.5}]})");
    auto* crate = Find<BreakableObstacle>(scene, "Crate");
    ASSERT_NE(crate, nullptr);
    TestHarness::StepSeconds(1.5f, 0.02f);
    EXPECT_TRUE(crate->IsBroken()) << "its whole health as one hit";
    EXPECT_FALSE(crate->Owner().ActiveSelf());
    EXPECT_TRUE(scene->Find("Stone")->ActiveSelf()) << "nothing damageable: ignored";
}

// Tests of a box that holds a coin worth 3, with the player's balance set to 10 beforehand, so a
// single credit reads 13 and a double one 16.
class BoxTest : public EnvironmentTest::EnvironmentFixture {
protected:
    void SetUp() override {
        EnvironmentFixture::SetUp();
        Event("Coin", R"("Clips": ["tone_a"])");
        Write("templates/Coin.json", R"({"root": {"name": "Coin", "components": [{"type": "Coin",
            "_currency": 3, "_startPos": [0, 0.2, 0], "_upPos": [0, 1.2, 0], "_particleSystem": "Glint",
            "_coinModel": "Model", "_sound": "events/Coin.json"}],
          "children": [{"name": "Model", "components": [{"type": "MeshRenderer"}]},
                       {"name": "Glint", "components": [{"type": "ParticleSystem"}]}]}})");
        _scene = Load(Prop("Box", "Box", "[2, 0.5, -1]",
                           R"(, "_coinPrefab": "templates/Coin.json", "_breakSound": "events/Break.json")"));
        _box = Find<Envirnoment::Box>(_scene, "Box");
        // A fatal failure in SetUp keeps the test body from running, which is why the tests use
        // `_box` without checking it again.
        ASSERT_NE(_box, nullptr);
        PlayerProfile::SetSoftCurrency(10);
    }
    // The live coin, wherever its pool keeps it.
    static Coin* TheCoin() { return Engine::FindObjectOfType<Coin>(false); }

    Engine::Scene* _scene = nullptr;
    Envirnoment::Box* _box = nullptr;
};

TEST_F(BoxTest, BreakingLeavesOneCoinCreditedBeforeItsAnimation) {
    std::vector<std::string> log;
    // The callback notes how many tweens are running at the moment the balance changes. Zero shows
    // that the credit comes before the coin's animation has started, so it cannot depend on that
    // animation finishing.
    _box->Own(Data::Hub::SoftCurrencyChanged.Subscribe([&](std::int64_t value) {
        log.push_back("changed " + std::to_string(value) + " tweens " +
                      std::to_string(Engine::Tween::ActiveCount()));
    }));
    _box->Own(Data::Hub::ForceRefreshSoftCurrency.Subscribe([&](Engine::Unit) { log.push_back("refresh"); }));

    _box->TakeDamage(100, Data::ElementType::Other);
    // The second hit lands on a box already broken. A second coin would add another pair of
    // entries to the log and bring the balance to 16.
    _box->TakeDamage(100, Data::ElementType::Other);
    EXPECT_EQ(log, (std::vector<std::string>{"changed 13 tweens 0", "refresh"}));
    EXPECT_EQ(PlayerProfile::SoftCurrency(), 13);
    Coin* coin = TheCoin();
    ASSERT_NE(coin, nullptr);
    EXPECT_NEAR(glm::distance(coin->GetTransform().Position(), glm::vec3(2, 0.5f, -1)), 0.0f, 1e-5f);
    // The coin is registered with the handler as soon as it is out, and that is what lets
    // DecommissionAll reach it in the next test.
    EXPECT_EQ(Levels::DynamicObjectsHandler::Instance()->Count(), 1);
    EXPECT_EQ(InUse(), 2) << "the box's sound and the coin's";
    EXPECT_TRUE(_scene->Find("Box/P0")->ActiveSelf()) << "and the box is in pieces";

    // The model rises and grows, then shrinks to nothing; the coin goes back after its lifetime.
    Engine::Transform* model = coin->GetTransform().Find("Model");
    ASSERT_NE(model, nullptr);
    // The times add up from the break. At 0.4 s the model has reached the y of `_upPos`, 1.2, at
    // scale 0.7; at 1.4 s its scale is 0; at 2.1 s the coin is back in its pool.
    TestHarness::StepSeconds(0.4f);
    EXPECT_NEAR(model->LocalPosition().y, 1.2f, 0.02f);
    EXPECT_NEAR(model->LocalScale().x, 0.7f, 0.02f);
    TestHarness::StepSeconds(1.0f);
    EXPECT_NEAR(model->LocalScale().x, 0.0f, 1e-4f);
    TestHarness::StepSeconds(0.7f);
    // The pointer can still be read here because the coin went back to its pool and was not
    // destroyed.
    EXPECT_FALSE(coin->IsCommissioned());
    EXPECT_EQ(PlayerProfile::SoftCurrency(), 13) << "credited once";
}

// No frame runs between the break and the clear, so a credit tied to the animation or to a later
// update would be lost. The three frames afterwards show that nothing is added late either.
TEST_F(BoxTest, ACoinReturnedAtOnceHasStillCounted) {
    _box->TakeDamage(10, Data::ElementType::Other);
    Levels::DynamicObjectsHandler::Instance()->DecommissionAll(); // the level unloads
    EXPECT_EQ(TheCoin(), nullptr);
    EXPECT_EQ(PlayerProfile::SoftCurrency(), 13);
    TestHarness::Step(3);
    EXPECT_EQ(PlayerProfile::SoftCurrency(), 13);
}

} // namespace
