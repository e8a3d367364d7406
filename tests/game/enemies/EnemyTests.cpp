// The enemy on the real engine: reactions, holds and resumption, attack, death, dissolution.
#include "engine/physics/Collider.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Hub.h"
#include "tests/game/enemies/EnemyFixture.h"
#include "tests/support/HubRecorder.h"

#include <cmath>
#include <limits>

using namespace EnemyTest;
using Data::ElementType;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class EnemyTests : public EnemyFixture {};

// The order of the two effects matters: electricity on a wet enemy kills, while water on a shocked
// one doesn't, so both directions are listed.
TEST_F(EnemyTests, ElementsMeetOnTheEnemy) {
    // Dies and FirstStays describe the enemy after the second effect. The second effect itself is
    // expected to remain in every case, even the deadly one.
    struct Case {
        const char* Name;
        ElementType First;
        ElementType Then;
        bool Dies;
        bool FirstStays;
    };
    const Case cases[] = {
        {"water puts out fire", ElementType::Fire, ElementType::Water, false, false},
        {"fire dries water", ElementType::Water, ElementType::Fire, false, false},
        {"electricity kills the wet, and the water stays", ElementType::Water, ElementType::Electricity, true,
         true},
        {"water on the shocked does not kill", ElementType::Electricity, ElementType::Water, false, true},
        {"other elements pass each other", ElementType::Dark, ElementType::Green, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh enemy for each case, as a death or a leftover effect would change the outcome of
        // the next.
        LoadEnemy();
        E().ApplyEffect(Effect(c.First));
        E().ApplyEffect(Effect(c.Then));
        EXPECT_EQ(E().IsAlive(), !c.Dies);
        EXPECT_EQ(E().HasEffect(c.First), c.FirstStays);
        EXPECT_TRUE(E().HasEffect(c.Then));
        TestHarness::ResetGame();
    }
}

TEST_F(EnemyTests, EffectVisualsFollowTheEffects) {
    LoadEnemy();
    E().ApplyEffect(Effect(ElementType::Fire, 1.0f));
    EXPECT_TRUE(Fx("Fire").Playing); // every visual of the element
    EXPECT_TRUE(Fx("Smoke").Playing);
    // A second effect of the same element renews the running one: the visual gets an update and is
    // not started again, which is why Plays stays at 1.
    E().ApplyEffect(Effect(ElementType::Fire, 2.0f)); // refreshed: only the first is told
    EXPECT_EQ(Fx("Fire").Updates, 1);
    EXPECT_EQ(Fx("Smoke").Updates, 0);
    EXPECT_EQ(Fx("Fire").Plays, 1);
    E().ApplyEffect(Effect(ElementType::Water, 1.0f)); // puts the fire out
    EXPECT_FALSE(Fx("Fire").Playing);
    EXPECT_FALSE(Fx("Smoke").Playing);
    EXPECT_TRUE(Fx("Water").Playing);
    // The water was given 1 s, so 1.1 s is just past its end.
    TestHarness::StepSeconds(1.1f); // runs out
    EXPECT_FALSE(Fx("Water").Playing);
    EXPECT_FALSE(E().HasEffect(ElementType::Water));
}

TEST_F(EnemyTests, HealthAndDeath) {
    LoadEnemy();
    TestHarness::HubRecorder hub;
    // Were NaN subtracted, health would become NaN, which compares false with 0 from either side,
    // so the enemy could neither count as dead nor be killed later. Infinite healing would put it
    // beyond any finite damage. Both must leave the 100 untouched.
    E().TakeDamage(std::nanf(""), ElementType::Fire); // never half dead
    E().Heal(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(E().CurrentHealth(), 100.0f);
    // 99.75 and 0.25 have exact binary forms, so the health left is exactly 0.25 and the next hit
    // brings it to exactly 0, with no rounding to blur the boundary.
    E().TakeDamage(99.75f, ElementType::Fire);
    EXPECT_TRUE(E().IsAlive());
    EXPECT_EQ(hub.Count("EnemyDied"), 0);
    const auto* renderer =
        E().Owner().GetTransform().Find("Model")->Owner().GetComponent<Engine::Render::MeshRenderer>();
    // Kept as a pointer, so the check after death sees whether the renderer was given another
    // material, not whether this one was altered.
    const auto* alive = renderer->SharedMaterial();
    E().TakeDamage(0.25f, ElementType::Other); // exactly 0 kills
    EXPECT_FALSE(E().IsAlive());
    EXPECT_EQ(hub.Count("EnemyDied"), 1);
    EXPECT_NE(renderer->SharedMaterial(), alive);
    // Compares pointers too, so it relies on the database handing out the same loaded asset for
    // the same path.
    EXPECT_EQ(
        renderer->SharedMaterial(),
        Engine::Data::AssetDatabase::Load<Engine::Render::MaterialAsset>("materials/dead.json").Value());
    E().TakeDamage(5.0f, ElementType::Other); // ignored
    E().Dissolve();                           // no second death either
    EXPECT_EQ(hub.Count("EnemyDied"), 1);
    EXPECT_FLOAT_EQ(E().CurrentHealth(), 0.0f);
    E().Heal(7.0f); // still adds
    EXPECT_FLOAT_EQ(E().CurrentHealth(), 7.0f);
}

// Fire worth 150 over 1 s has done about 120 by 0.8 s, more than the 100 health, so the enemy dies
// while the effect still has about 0.2 s to run.
TEST_F(EnemyTests, DamageOverTimeAndItsVisualsRunOnAfterDeath) {
    LoadEnemy();
    E().ApplyEffect(Effect(ElementType::Fire, 1.0f, 150.0f));
    TestHarness::StepSeconds(0.8f);
    EXPECT_FALSE(E().IsAlive());
    EXPECT_TRUE(Fx("Fire").Playing);
    // Death alone doesn't close the enemy to effects; dissolving does, as a later test shows.
    E().ApplyEffect(Effect(ElementType::Water, 0.2f)); // accepted, puts the fire out
    EXPECT_FALSE(Fx("Fire").Playing);
    TestHarness::StepSeconds(0.3f);
    EXPECT_FALSE(Fx("Water").Playing);
}

// The animator's "IsDead" plays the death clip; its "DeathEnd" event makes the ragdoll limp.
TEST_F(EnemyTests, TheEndOfTheDeathClipLetsTheRagdollGo) {
    LoadEnemy();
    E().TakeDamage(100.0f, ElementType::Other);
    Engine::Ragdoll::RagdollController& ragdoll = *Body().Ragdoll();
    // Three steps are enough to enter the death state but too few for the clip to end, so the
    // ragdoll must still be in its living state here.
    TestHarness::Step(3);
    EXPECT_EQ(Body().Animator()->CurrentStateName(), "Death");
    EXPECT_EQ(ragdoll.State(), Engine::Ragdoll::RagdollState::Alive);
    TestHarness::StepSeconds(0.3f);
    EXPECT_EQ(ragdoll.State(), Engine::Ragdoll::RagdollState::Dead);
}

TEST_F(EnemyTests, TheAnimatorFollowsTheMovement) {
    LoadEnemy();
    // The test sets no animator state itself: sending and stopping the enemy has to reach the
    // animator through its movement, and two steps give it time to change state.
    E().Chase({0, 0, 0});
    TestHarness::Step(2);
    EXPECT_EQ(Body().Animator()->CurrentStateName(), "Run");
    E().StopMovement();
    TestHarness::Step(2);
    EXPECT_EQ(Body().Animator()->CurrentStateName(), "Idle");
}

TEST_F(EnemyTests, AttacksOnceOnArrivalWhenFreeToDoSo) {
    LoadEnemy();
    TestHarness::HubRecorder hub;
    E().Chase({0, 0, -5});
    // The last argument makes the effect immobilise. It lasts 3 s, so after 2 s the enemy must
    // neither have arrived nor attacked.
    E().ApplyEffect(Effect(ElementType::Electricity, 3.0f, 0.0f, true)); // held short of the player
    TestHarness::StepSeconds(2.0f);
    EXPECT_EQ(hub.Count("EnemyAttack"), 0);
    EXPECT_FALSE(Movement().DestReached());
    // The hold ends 1 s into this stretch, which leaves 2 s for the rest of the way.
    TestHarness::StepSeconds(3.0f); // released, arrives
    EXPECT_TRUE(Movement().DestReached());
    EXPECT_EQ(hub.Count("EnemyAttack"), 1);
    // A new destination a mere 0.1 away brings a second arrival, which must not bring a second
    // attack.
    E().Chase({0, 0, -5.1f});
    TestHarness::StepSeconds(1.0f);
    EXPECT_EQ(hub.Count("EnemyAttack"), 1);
}

// Holds end by their own triggers; only an enemy that was sent, lives and has no hold left walks on.
TEST_F(EnemyTests, AHoldEndsIntoWalkingOnlyWhenNothingElseHoldsTheEnemy) {
    // Hold puts the enemy under one or two holds, Release ends one of them, and Walks is what must
    // be true right after that.
    struct Case {
        const char* Name;
        bool Sent;
        void (*Hold)(Enemies::Enemy&);
        void (*Release)(Enemies::Enemy&);
        bool Walks;
    };
    // The unary plus turns a lambda without captures into a plain function pointer, the type that
    // Case stores.
    const auto soul = +[](Enemies::Enemy& e) { e.SoulAbsorptionStart(); };
    const auto soulEnd = +[](Enemies::Enemy& e) { e.SoulAbsorptionEnd(); };
    const auto stun =
        +[](Enemies::Enemy& e) { e.ApplyEffect(Effect(ElementType::Electricity, 0.1f, 0.0f, true)); };
    const auto wait = +[](Enemies::Enemy&) { TestHarness::StepSeconds(0.2f); };
    // Regaining balance is part of the hold here: the enemy is still getting up afterwards, and it
    // is the time spent in `getUp` that frees it.
    const auto fall = +[](Enemies::Enemy& e) {
        e.OnLoseBalance();
        e.OnRegainBalance();
    };
    const auto getUp = +[](Enemies::Enemy&) { TestHarness::StepSeconds(2.6f); };
    const auto soulAndStun = +[](Enemies::Enemy& e) {
        e.SoulAbsorptionStart();
        e.ApplyEffect(Effect(ElementType::Electricity, 0.1f, 0.0f, true));
    };
    // The effect's 5 s outlast the 2.6 s of getting up, so one hold remains when the other ends.
    const auto fallAndStun = +[](Enemies::Enemy& e) {
        e.OnLoseBalance();
        e.OnRegainBalance();
        e.ApplyEffect(Effect(ElementType::Electricity, 5.0f, 0.0f, true));
    };
    // 500 damage against 100 health kills in the middle of the pull; letting go of the soul
    // afterwards must not set a dead enemy walking.
    const auto kill = +[](Enemies::Enemy& e) {
        e.SoulAbsorptionStart();
        e.TakeDamage(500.0f, ElementType::Other);
    };
    const Case cases[] = {
        {"soul pulled, then let go", true, soul, soulEnd, true},
        {"immobilised, then free", true, stun, wait, true},
        {"fallen, then up", true, fall, getUp, true},
        {"never sent", false, soul, soulEnd, false},
        {"never sent, immobilised", false, stun, wait, false},
        {"still immobilised when the soul is let go", true, soulAndStun, soulEnd, false},
        {"still being pulled when the effect ends", true, soulAndStun, wait, false},
        {"still immobilised when back on its feet", true, fallAndStun, getUp, false},
        {"dead", true, kill, soulEnd, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LoadEnemy();
        if (c.Sent) {
            E().Chase({0, 0, 6});
        }
        c.Hold(E());
        // For the enemies that were sent, this shows that the hold did stop them; without it a
        // hold that does nothing would pass wherever Walks is true.
        EXPECT_FALSE(Movement().IsMoving.Value());
        c.Release(E());
        EXPECT_EQ(Movement().IsMoving.Value(), c.Walks);
        TestHarness::ResetGame();
    }
}

// The reverse order of the table above: the order to walk comes during the hold and has to be
// remembered until the 0.5 s are over.
TEST_F(EnemyTests, ASentEnemyThatIsHeldStartsWhenItsHoldEnds) {
    LoadEnemy();
    E().ApplyEffect(Effect(ElementType::Electricity, 0.5f, 0.0f, true));
    E().Chase({0, 0, 6});
    EXPECT_FALSE(Movement().IsMoving.Value());
    TestHarness::StepSeconds(0.6f);
    EXPECT_TRUE(Movement().IsMoving.Value());
}

TEST_F(EnemyTests, DissolvingKillsTakesEveryEffectAndPlaysUntilStopped) {
    LoadEnemy();
    TestHarness::HubRecorder hub;
    E().ApplyEffect(Effect(ElementType::Fire));
    E().ApplyEffect(Effect(ElementType::Electricity));
    E().Dissolve();
    EXPECT_TRUE(E().IsDissolved());
    EXPECT_FALSE(E().IsAlive());
    EXPECT_EQ(hub.Count("EnemyDied"), 1);
    EXPECT_FALSE(E().HasEffect(ElementType::Fire));
    EXPECT_FALSE(Fx("Fire").Playing);
    EXPECT_FALSE(Fx("Shock").Playing);
    // Fire and electricity were taken off by the dissolving itself; from then on new effects don't
    // get in either.
    E().ApplyEffect(Effect(ElementType::Water)); // refused now
    EXPECT_FALSE(E().HasEffect(ElementType::Water));
    // At speed 0 the pose stands still, and with a kinematic ragdoll and no colliders neither
    // physics nor hits can disturb the enemy while it dissolves.
    EXPECT_EQ(Body().Animator()->Speed(), 0.0f);
    EXPECT_EQ(Body().Ragdoll()->State(), Engine::Ragdoll::RagdollState::Kinematic);
    for (const auto& part : Body().BodyParts()) {
        EXPECT_FALSE(part.Get()->Collider()->Enabled());
    }
    // Nothing stops the visual here, so after 2 s it must still be running from its single start.
    TestHarness::StepSeconds(2.0f);
    EXPECT_TRUE(Fx("Dissolve").Playing);
    EXPECT_EQ(Fx("Dissolve").Plays, 1);
}

} // namespace

namespace {

// Someone who subscribes to an enemy's effects before the enemy wakes still hears of them after
// the enemy has reacted: the water has already put the fire out.
TEST_F(EnemyTests, TheEnemysOwnReactionsRunBeforeAnyoneElses) {
    // Written and loaded by hand because the enemy has to start inactive, leaving time to
    // subscribe before it wakes.
    _root.Write("templates/Enemy.json", EnemyTemplate({}));
    Engine::Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "_size": [30, 1, 30]}]},
        {"template": "templates/Enemy.json", "active": false}]})",
                                                      "Level");
    ASSERT_NE(scene, nullptr);
    Engine::GameObject* object = scene->Find("Enemy");
    ASSERT_NE(object, nullptr);
    Enemies::Enemy& enemy = *object->GetComponent<Enemies::Enemy>();
    // Starts as true, so the test also fails if the handler is never called for water.
    bool fireSeenWithWater = true;
    auto early = enemy.EffectAdded().Subscribe([&](const Data::ElementEffect& e) {
        // The fire's own event is passed over: at that moment there is no water yet to put it out.
        if (e.Element == ElementType::Water) {
            fireSeenWithWater = enemy.HasEffect(ElementType::Fire);
        }
    });
    object->SetActive(true);
    enemy.ApplyEffect(Effect(ElementType::Fire));
    enemy.ApplyEffect(Effect(ElementType::Water));
    EXPECT_FALSE(fireSeenWithWater);
}

} // namespace
