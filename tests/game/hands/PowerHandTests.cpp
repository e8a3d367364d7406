// The power hands on the real engine: rays, overlaps and pools against a small enemy and plain
// targets, with real physics.
#include "engine/data/SceneLoader.h"
#include "engine/physics/Rigidbody.h"
#include "game/fx/PowerRayFX.h"
#include "game/hands/DarkPowerHand.h"
#include "game/hands/FirePowerHand.h"
#include "game/hands/PowerHand.h"
#include "game/hands/WaterPowerHand.h"
#include "tests/game/hands/PowerHandFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace HandsTest;
using Data::ElementType;

class PowerHandTest : public PowerHandFixture {
protected:
    // A hand of `type` at `at` with its ray origin as a child; `fields` adds to its component.
    static std::string Hand(const char* name, const char* type, const char* config, glm::vec3 at,
                            const std::string& fields = "") {
        // The name goes in twice, as the object's name and as the first part of the path to its
        // Origin child, so the two can't drift apart. The hand refers to an object called Ray,
        // which the test has to add to the same scene. `fields` follows the last entry and needs
        // its own leading comma.
        return fmt::format(R"(, {{"name": "{0}", "position": [{3}, {4}, {5}], "components": [
            {{"type": "{1}", "_config": "{2}", "_rayOirign": "{0}/Origin", "_rayFX": "Ray"{6}}}],
            "children": [{{"name": "Origin"}}]}})",
                           name, type, config, at.x, at.y, at.z, fields);
    }
    static void Near(const glm::vec3& a, const glm::vec3& b, float tolerance, const char* what) {
        EXPECT_LT(glm::distance(a, b), tolerance) << what << ": " << a.x << "," << a.y << "," << a.z;
    }
};

TEST_F(PowerHandTest, RayDamagesPushesAndDrawsToWhatItHits) {
    // The hand looks straight down -Z at the enemy, both at x 0. The crate stands 4 to the side,
    // clear of the first two aims, and has no gravity, so falling can't blur the velocity read
    // later.
    LoadEnemy({}, std::string(AimObject) + RayObject +
                      Hand("Hand", "PowerHand", "powers/ray.json", {0.0f, 1.1f, 0.0f}) +
                      R"(, {"name": "Crate", "position": [4, 1.1, -6], "components": [{"type": "Rigidbody",
                           "_useGravity": false}, {"type": "BoxCollider", "_size": [1, 1, 1]}]})");
    auto& hand = Find<Hands::PowerHand>("Hand");
    auto& ray = Find<FX::PowerRayFX>("Ray");
    EXPECT_EQ(hand.Id(), "ray");

    Hands::Aim& aim = AimAt({0.0f, 1.1f, -6.0f});
    hand.StartAiming(aim);
    EXPECT_TRUE(ray.Owner().ActiveSelf()) << "the effect shows while attacking";
    hand.TakeAim(aim, 0.02f);
    EXPECT_FLOAT_EQ(E().CurrentHealth(), 100.0f - 50.0f * 0.02f);
    EXPECT_TRUE(E().HasEffect(ElementType::Electricity));
    Near(ray.StartPosition(), {0.0f, 1.1f, 0.0f}, 1e-4f, "from the origin");
    // The aim point lies inside the body at z -6, so an end between -6 and -5.7 shows that the ray
    // stopped at the near surface and did not run on to the aim point.
    EXPECT_GT(ray.EndPosition().z, -6.0f) << "to the body part's surface";
    EXPECT_LT(ray.EndPosition().z, -5.7f);

    // Nothing hit: the ray ends its full length along the aim.
    aim.SetWorldPosition({0.0f, 41.1f, -30.0f});
    hand.TakeAim(aim, 0.02f);
    // The aim is (0, 40, -30) away, a length of 50, which normalizes to (0, 0.8, -0.6). Times 25
    // this is (0, 20, -15), so the ray ends at (0, 21.1, -15), short of the aim point.
    Near(ray.EndPosition(), glm::vec3(0.0f, 1.1f, 0.0f) + glm::normalize(glm::vec3(0, 40, -30)) * 25.0f,
         1e-3f, "25 along the aim");

    // A plain rigid body is pushed along the origin's forward, at the hit point.
    aim.SetWorldPosition({4.0f, 1.1f, -6.0f});
    hand.TakeAim(aim, 0.02f);
    TestHarness::Step(1, 0.02f);
    const glm::vec3 v = Find<Engine::Physics::Rigidbody>("Crate").Velocity();
    // The ray runs slantwise to x 4, so a push along it would show up clearly in x. A negative z
    // with x near 0 tells the origin's forward from the ray's direction.
    EXPECT_LT(v.z, -0.01f);
    EXPECT_NEAR(v.x, 0.0f, 0.05f);

    hand.EndAiming(aim);
    EXPECT_FALSE(ray.Owner().ActiveSelf());
    // Shown once more first; otherwise the check after the reset would pass on what EndAiming had
    // already hidden.
    hand.StartAiming(aim);
    hand.ResetToInitialState();
    EXPECT_FALSE(ray.Owner().ActiveSelf()) << "a reset hides it too";
}

TEST_F(PowerHandTest, FireHandDamagesEachOwnerOnceAndSeesAtMostSixteen) {
    std::string objects = std::string(AimObject) + RayObject;
    // Flame one covers the enemy's three body parts and three targets; flame two covers 20 targets.
    objects +=
        Hand("Fire", "FirePowerHand", "powers/firehand.json", {0, 1, 0}, R"(, "_hitDetector": "Flame")");
    // The box reaches from -1.5 to 1.5 in x, 0.15 to 1.85 in y and -7 to -5 in z. That takes in
    // the enemy at z -6 and the three targets at y 1.5, z -5.2.
    objects += R"(, {"name": "Flame", "position": [0, 1, -6], "components": [
        {"type": "BoxHitDetector", "_halfExtends": [1.5, 0.85, 1]}]})";
    objects +=
        Hand("Fire2", "FirePowerHand", "powers/firehand.json", {0, 1, 0}, R"(, "_hitDetector": "Flame2")");
    objects += R"(, {"name": "Flame2", "position": [10, 5, 10], "components": [
        {"type": "BoxHitDetector", "_halfExtends": [3, 1, 3]}]})";
    for (int i = 0; i < 3; ++i) {
        objects += TargetObject("Near" + std::to_string(i), {-1.0f + static_cast<float>(i), 1.5f, -5.2f});
    }
    // Lays a grid of five by four: the remainder gives x from 8 to 12, the whole-number division
    // gives z from 8 to 11. Target 7 stands at (10, 5, 9). The second flame spans 7 to 13 in both
    // directions, so it covers the full grid.
    for (int i = 0; i < 20; ++i) {
        objects += TargetObject("Many" + std::to_string(i),
                                {8.0f + static_cast<float>(i % 5), 5.0f, 8.0f + static_cast<float>(i / 5)});
    }
    LoadEnemy({}, objects);
    Hands::Aim& aim = AimAt({0, 1, -6});

    auto& fire = Find<Hands::FirePowerHand>("Fire");
    // Two steps show that the once-per-owner rule starts afresh with each TakeAim: health goes 99,
    // then 98, and the targets count 1, then 2. Owners remembered from the first step would be
    // skipped in the second. The damaged count is 4, the enemy and three targets, and doesn't add
    // up over steps.
    for (int step = 1; step <= 2; ++step) {
        fire.TakeAim(aim, 0.02f);
        EXPECT_FLOAT_EQ(E().CurrentHealth(), 100.0f - step * 50.0f * 0.02f)
            << "three parts, one owner, once a step";
        EXPECT_EQ(fire.DamagedCount(), 4);
        for (int i = 0; i < 3; ++i) {
            const auto& t = Find<DamageTarget>(("Near" + std::to_string(i)).c_str());
            EXPECT_EQ(t.Hits, step);
            EXPECT_EQ(t.LastElement, ElementType::Fire) << "always fire, whatever the effect's element";
            ASSERT_EQ(t.Effects.size(), static_cast<std::size_t>(step));
            EXPECT_EQ(t.Effects.back().Element, ElementType::Water) << "the config's effect as it is";
        }
    }
    EXPECT_TRUE(E().HasEffect(ElementType::Water));

    auto& fire2 = Find<Hands::FirePowerHand>("Fire2");
    // The aim still points at the enemy, far from this grid. The hits come from the detector's
    // box, not from the ray.
    fire2.TakeAim(aim, 0.02f);
    // Only the total is checked, since which of the 20 targets fit into the buffer depends on the
    // order the overlap reports them in.
    int hits = 0;
    for (int i = 0; i < 20; ++i) {
        hits += Find<DamageTarget>(("Many" + std::to_string(i)).c_str()).Hits;
    }
    EXPECT_EQ(hits, Hands::FirePowerHand::BufferSize);
    EXPECT_EQ(fire2.DamagedCount(), Hands::FirePowerHand::BufferSize);
}

TEST_F(PowerHandTest, WaterPoolsOnlyOnFlatGroundOfTheGroundLayersAndNotTooOften) {
    // As a bit mask, 1 holds layer 0 alone, which leaves out the Ledge on layer 3. The Ramp sets
    // no layer and is tilted by 30 degrees, so the slope is what rules it out.
    const std::string water =
        R"(, "_groundLayers": 1, "_waterPoolFX": "templates/Pool.json", "_fxInterval": 0.5)";
    LoadEnemy({}, std::string(AimObject) + RayObject +
                      Hand("Water", "WaterPowerHand", "powers/firehand.json", {5, 2, 0}, water) +
                      R"(, {"name": "Ramp", "position": [10, 0.5, 0], "rotation": [0, 0, 30],
                           "components": [{"type": "BoxCollider", "_size": [2, 0.2, 2]}]},
                         {"name": "Ledge", "layer": 3, "position": [-5, 0.5, 0],
                           "components": [{"type": "BoxCollider", "_size": [2, 0.2, 2]}]})");
    TestHarness::StepSeconds(1.0f);
    auto& hand = Find<Hands::WaterPowerHand>("Water");
    auto* handler = Levels::DynamicObjectsHandler::Instance();
    ASSERT_NE(handler, nullptr);
    // The level may already hold dynamic objects, so the cases compare against this count and not
    // against zero.
    const int before = handler->Count();
    // Wait runs before the hand acts. Pools is the running total since the start, not what the
    // case adds, so the rows depend on their order.
    struct Case {
        const char* Name;
        glm::vec3 Aim;
        float Wait;
        int Pools;
    };
    // The last two waits of 0.6 s outlast the interval of 0.5 s. Their refusals therefore come
    // from the slope and the layer, not from the timer.
    const Case cases[] = {
        {"flat floor", {5, 0, -3}, 0.0f, 1},
        {"again at once", {5, 0, -3}, 0.0f, 1},
        {"after the interval", {5, 0, -2}, 0.6f, 2},
        {"a slope", {10, 0.5f, 0}, 0.6f, 2},
        {"flat, off the ground layers", {-5, 0.6f, 0}, 0.6f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TestHarness::StepSeconds(c.Wait);
        hand.TakeAim(AimAt(c.Aim), 0.02f);
        EXPECT_EQ(handler->Count() - before, c.Pools);
    }
    std::vector<Particles::ParticleFX*> pools;
    Engine::FindObjectsOfType(pools, false);
    ASSERT_FALSE(pools.empty());
    // Relies on the search listing the first case's pool ahead of the later one at z -2.
    Near(pools.front()->GetTransform().Position(), {5.0f, 0.01f, -3.0f}, 0.05f, "just above the hit point");
}

TEST_F(PowerHandTest, DarkHandDissolvesAtOrBelowTheHealthFraction) {
    LoadEnemy({}, std::string(AimObject) + RayObject +
                      Hand("Dark", "DarkPowerHand", "powers/dark.json", {0, 1.1f, 0}));
    auto& hand = Find<Hands::DarkPowerHand>("Dark");
    Hands::Aim& aim = AimAt({0.0f, 1.1f, -6.0f});
    // Leaves 31 of 100 health, a fraction of 0.31. The 1 point taken below brings it to 0.30, the
    // configured limit itself, which must count as reached.
    E().TakeDamage(69.0f, ElementType::Other);
    hand.TakeAim(aim, 0.02f);
    EXPECT_FALSE(E().IsDissolved()) << "31% is above 30%";
    E().TakeDamage(1.0f, ElementType::Other);
    hand.TakeAim(aim, 0.02f);
    EXPECT_TRUE(E().IsDissolved()) << "exactly the fraction dissolves";
    hand.TakeAim(aim, 0.02f); // touching the dissolved body again is harmless
    TestHarness::Step(5, 0.02f);
}

TEST_F(PowerHandTest, TargetsFreedByTheirOwnHitAreNotTouchedAgain) {
    // The target is gone as soon as TakeDamage returns, yet this config also carries an effect and
    // a push. A hand has to check that the target still exists before it goes on to those.
    std::string objects =
        std::string(AimObject) + RayObject + Hand("Hand", "PowerHand", "powers/ray.json", {20, 1, 0}) +
        TargetObject("Fragile", {20, 1, -5}, {0.4f, 0.4f, 0.4f}, R"(, "_destroyOnHit": true)");
    // One owner with three colliders, freed by the first one's damage.
    objects +=
        Hand("Fire", "FirePowerHand", "powers/firehand.json", {0, 1, 0}, R"(, "_hitDetector": "Flame")");
    // The three colliders stand at x -21, -20 and -19, inside the flame's reach of 2 to either
    // side, while the DamageTarget sits on their parent. The first hit destroys the parent with
    // its children, so the other two overlap results then refer to freed objects.
    objects += R"(, {"name": "Flame", "position": [-20, 1, 0], "components": [
        {"type": "BoxHitDetector", "_halfExtends": [2, 0.5, 2]}]},
        {"name": "Brittle", "position": [-20, 1, 0], "components": [{"type": "DamageTarget", "_destroyOnHit": true}],
         "children": [{"name": "A", "position": [-1, 0, 0], "components": [{"type": "BoxCollider"}]},
                      {"name": "B", "components": [{"type": "BoxCollider"}]},
                      {"name": "C", "position": [1, 0, 0], "components": [{"type": "BoxCollider"}]}]})";
    LoadEnemy({}, objects);
    Hands::Aim& aim = AimAt({20, 1, -5});
    Find<Hands::PowerHand>("Hand").TakeAim(aim, 0.02f);
    Find<Hands::FirePowerHand>("Fire").TakeAim(aim, 0.02f);
    Engine::Scene* level = Engine::SceneManager::GetSceneByName("Level");
    // Both lookups must come back empty, which proves that the two hands really hit. Without them
    // the test would also pass if nothing had been touched.
    EXPECT_EQ(level->Find("Fragile"), nullptr);
    EXPECT_EQ(level->Find("Brittle"), nullptr);
    TestHarness::Step(2, 0.02f);
}

TEST_F(PowerHandTest, BadHandsAreRefusedAtLoad) {
    LoadEnemy();
    struct Case {
        std::string Object;
        const char* Expected;
    };
    // Expected names the one field at fault in each row. The template rows swap the two kinds: the
    // water hand gets the Shot, which has no ParticleFX, and the laser gets the Pool, which has no
    // Projectile.
    const Case cases[] = {
        {R"({"name": "Bad", "components": [{"type": "PowerHand", "_rayOirign": "Bad", "_rayFX": "Ray"}]})",
         "_config is not set"},
        {R"({"name": "Bad", "components": [{"type": "DarkPowerHand", "_config": "powers/ray.json",
            "_rayOirign": "Bad", "_rayFX": "Ray"}]})",
         "_config must be a DarkPowerConfig"},
        {R"({"name": "Bad", "components": [{"type": "FirePowerHand", "_config": "powers/ray.json",
            "_rayOirign": "Bad", "_rayFX": "Ray"}]})",
         "_hitDetector is not set"},
        {R"({"name": "Bad", "components": [{"type": "WaterPowerHand", "_config": "powers/ray.json",
            "_rayOirign": "Bad", "_rayFX": "Ray", "_waterPoolFX": "templates/Shot.json"}]})",
         "_waterPoolFX must name a template with a ParticleFX"},
        {R"({"name": "Bad", "components": [{"type": "PulsatingLaserHand", "_config": "powers/laser.json",
            "_shootOrigin": "Bad", "_projectilePrefab": "templates/Pool.json"}]})",
         "_projectilePrefab must name a template with a Projectile"},
        {R"({"name": "Bad", "components": [{"type": "Projectile", "_checkRadius": -1}]})",
         "_checkRadius must be 0 or more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected);
        Engine::Scene* bad = Engine::SceneManager::CreateScene("Bad");
        // The bad object opens the list and so has no leading comma; RayObject brings its own and
        // supplies the Ray that the hands refer to.
        const Engine::Result<void> loaded = Engine::Data::LoadSceneText(
            std::string(R"({"objects": [)") + c.Object + std::string(RayObject) + "]}", "Bad.json", *bad);
        ASSERT_FALSE(loaded);
        // A message has to lead to the mistake: it must hold the file, the object and the broken
        // rule.
        EXPECT_NE(loaded.Error().find("Bad.json: object 'Bad'"), std::string::npos) << loaded.Error();
        EXPECT_NE(loaded.Error().find(c.Expected), std::string::npos) << loaded.Error();
    }
}

} // namespace
