// The pulsating laser and its pooled projectiles on the real engine.
#include "game/hands/Projectile.h"
#include "game/hands/PulsatingLaserHand.h"
#include "tests/game/hands/PowerHandFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace HandsTest;
using Data::ElementType;

class ProjectileTest : public PowerHandFixture {
protected:
    // `more` is put behind the laser object and must begin with a comma. The muzzle has no
    // position of its own, so shots start at the laser's (0, 1.1, 0).
    void LoadLaser(const std::string& more = "") {
        LoadEnemy({}, std::string(AimObject) + R"(, {"name": "Laser", "position": [0, 1.1, 0], "components": [
            {"type": "PulsatingLaserHand", "_config": "powers/laser.json", "_shootOrigin": "Laser/Muzzle",
             "_projectilePrefab": "templates/Shot.json"}], "children": [{"name": "Muzzle"}]})" +
                          more);
    }
    static std::vector<Hands::Projectile*> Flying() {
        std::vector<Hands::Projectile*> out;
        // The false leaves out inactive objects, so a projectile that went back to the pool no
        // longer counts as flying.
        Engine::FindObjectsOfType(out, false);
        return out;
    }
    // A projectile from the pool, placed and sent.
    static Hands::Projectile& Fire(glm::vec3 from, glm::vec3 dir, float speed, float lifetime,
                                   Data::ElementEffect effect = {}) {
        auto* p = Pooling::PoolingExt::Pool<Hands::Projectile>(
            Engine::Data::AssetDatabase::Load<Engine::Data::Template>("templates/Shot.json").Value());
        if (p == nullptr) {
            ADD_FAILURE() << "no projectile";
            std::abort();
        }
        // Sets position, direction and all four values on each call, because a reused projectile
        // may still hold those of its last flight.
        p->GetTransform().SetPosition(from);
        p->SetDirection(dir);
        p->Speed = speed;
        p->Lifetime = lifetime;
        p->Damage = 20.0f;
        p->Effect = effect;
        return *p;
    }
};

TEST_F(ProjectileTest, LaserFiresAtOnceThenAtItsRateAndAgainOnRepress) {
    LoadLaser();
    auto& laser = Find<Hands::PulsatingLaserHand>("Laser");
    Hands::Aim& aim = AimAt({0, 30, -6}); // up into the sky: nothing is hit
    auto* handler = Levels::DynamicObjectsHandler::Instance();
    ASSERT_NE(handler, nullptr);

    laser.StartAiming(aim);
    laser.TakeAim(aim, 0.02f);
    ASSERT_EQ(Flying().size(), 1u) << "the first attacking step fires";
    EXPECT_FLOAT_EQ(laser.ShootTimer(), 0.25f) << "1 / FireRate, set not added";
    EXPECT_EQ(handler->Count(), 1) << "registered with the level's dynamic objects";
    const Hands::Projectile& shot = *Flying()[0];
    EXPECT_FLOAT_EQ(shot.Lifetime, 2.0f);
    EXPECT_FLOAT_EQ(shot.Speed, 10.0f);
    EXPECT_FLOAT_EQ(shot.Damage, 20.0f);
    EXPECT_EQ(shot.Effect.Element, ElementType::PulsatingFire);
    const glm::vec3 expected = glm::normalize(glm::vec3(0, 30, -6) - glm::vec3(0, 1.1f, 0));
    EXPECT_LT(glm::distance(shot.Direction(), expected), 1e-4f);
    EXPECT_LT(glm::distance(shot.GetTransform().Forward(), expected), 1e-3f) << "faces its flight";

    // Twelve steps of 0.02 s make 0.24 s, just under the 0.25 s between shots; the thirteenth
    // passes it. The timer moves on by the step given to TakeAim, as no frame is run here.
    for (int i = 0; i < 12; ++i) { // 0.24 s: no second shot yet
        laser.TakeAim(aim, 0.02f);
    }
    EXPECT_EQ(Flying().size(), 1u);
    laser.TakeAim(aim, 0.02f);
    EXPECT_EQ(Flying().size(), 2u);

    // Lifted and pressed again at once: fires at once.
    laser.EndAiming(aim);
    // The second shot has only just gone off, so a third one now is possible only if lifting and
    // pressing cleared the wait.
    laser.StartAiming(aim);
    laser.TakeAim(aim, 0.02f);
    EXPECT_EQ(Flying().size(), 3u);

    // A restart returns them all.
    handler->DecommissionAll();
    EXPECT_TRUE(Flying().empty());
    TestHarness::Step(3, 0.02f);
}

TEST_F(ProjectileTest, EffectIsAppliedOnlyWhenItLastsButDamageAlways) {
    for (const float duration : {0.0f, 2.0f}) {
        SCOPED_TRACE(duration);
        LoadLaser();
        // The shot covers 0.4 a step, so the 20 steps below take it up to 8 units, well past the
        // enemy 3 units away. Its 20 damage leaves 80 with either duration.
        Fire({0, 1.4f, -3}, {0, 0, -1}, 20.0f, 2.0f, {ElementType::Fire, duration, 0.0f, false});
        TestHarness::Step(20, 0.02f);
        EXPECT_FLOAT_EQ(E().CurrentHealth(), 80.0f);
        EXPECT_EQ(E().HasEffect(ElementType::Fire), duration != 0.0f);
        EXPECT_TRUE(Flying().empty()) << "back in the pool after its hit";
        // SetUp runs once for the whole test, so the second duration needs its own clean game
        // before it loads the level again.
        TestHarness::ResetGame();
    }
}

TEST_F(ProjectileTest, LifetimeRunsOutOnTheFrameAndAZeroOneGoesAtTheNextUpdate) {
    LoadLaser();
    // Flies up from a height of 20 where nothing is in its way, so only time can end it: 0.1 s is
    // five steps of 0.02 s, the one step and the four below.
    Fire({0, 20, 0}, {0, 1, 0}, 1.0f, 0.1f);
    Fire({0, 20, 5}, {0, 1, 0}, 1.0f, 0.0f);
    EXPECT_EQ(Flying().size(), 2u);
    TestHarness::Step(1, 0.02f);
    EXPECT_EQ(Flying().size(), 1u) << "a lifetime of 0 ends at the next frame";
    TestHarness::Step(4, 0.02f);
    EXPECT_EQ(Flying().size(), 0u);
}

TEST_F(ProjectileTest, SweepReachesHalfBehindAndEndsOnAnyHit) {
    // A thin wall the projectile already passed by less than half its sweep (1): still hit.
    LoadLaser(
        TargetObject("Wall", {5, 1, -3}, {2, 2, 0.05f}) +
        R"(, {"name": "Rock", "position": [-5, 1, -3], "components": [{"type": "BoxCollider", "_size": [2, 2, 2]}]})");
    // The wall's far face is at z -3.025, 0.275 behind the shot. The sweep of 1 starts 0.5 behind,
    // at z -2.8, and so crosses it. With a speed of 0 the hit can't come from movement.
    Fire({5, 1, -3.3f}, {0, 0, -1}, 0.0f, 5.0f);
    TestHarness::Step(1, 0.02f);
    EXPECT_EQ(Find<DamageTarget>("Wall").Hits, 1);
    EXPECT_TRUE(Find<DamageTarget>("Wall").Effects.empty()) << "a Duration of 0 applies nothing";
    // Something with nothing to damage still ends the shot.
    Fire({-5, 1, 0}, {0, 0, -1}, 20.0f, 5.0f);
    // The rock's near face is at z -2, five steps away at 0.4 a step, so ten steps are enough.
    TestHarness::Step(10, 0.02f);
    EXPECT_TRUE(Flying().empty());
}

TEST_F(ProjectileTest, TargetFreedByTheHitLeavesNothingBehind) {
    LoadLaser(TargetObject("Fragile", {0, 1, -3}, {1, 1, 0.2f}, R"(, "_destroyOnHit": true)"));
    // The effect lasts 2 s and would be due right after the damage that frees the target, so the
    // projectile must not reach for the target again.
    Fire({0, 1, 0}, {0, 0, -1}, 20.0f, 5.0f, {ElementType::Fire, 2.0f, 0.0f, false});
    TestHarness::Step(15, 0.02f);
    EXPECT_EQ(Engine::SceneManager::GetSceneByName("Level")->Find("Fragile"), nullptr);
    EXPECT_TRUE(Flying().empty());
}

} // namespace
