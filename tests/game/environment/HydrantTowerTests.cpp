// The hydrant's jets and the electricity tower's discharge on real enemies (ragdolls, effects,
// body parts), real physics and pooled rays; and the rays chain.
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Haptics.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/Registration.h"
#include "engine/tween/Tween.h"
#include "game/environment/ElectricityTower.h"
#include "game/environment/Gidrant.h"
#include "game/environment/GidrantBreakAnimation.h"
#include "game/environment/RaysChain.h"
#include "game/environment/Registration.h"
#include "game/fx/PowerRayFX.h"
#include "game/fx/Registration.h"
#include "game/levels/ControlPoint.h"
#include "game/levels/Registration.h"
#include "tests/game/enemies/EnemyFixture.h"

#include <vector>

namespace {

using Data::ElementType;
using Envirnoment::ElectricityTower;
using Envirnoment::Gidrant;

// Breaks street props next to real enemies and follows what reaches them: water jets that damage,
// wet and push, and electric rays that hold or kill; a chain that strings rays between objects is
// tested as well. Props are added as JSON to the enemy scene and broken with TakeDamage, and time
// is then stepped to points before and after their effects end. Rays come from a pool and return
// to it, so the active ray objects show what is being drawn. A tower reaches only the enemies it
// was given before the hit.
constexpr const char* RayTemplate = R"({"root": {"name": "Ray", "components": [
    {"type": "PowerRayFX", "_start": "Start", "_end": "End", "_line": "Line"}],
    "children": [{"name": "Start"}, {"name": "End"}, {"name": "Line", "components": [{"type": "LineRenderer"}]}]}})";

class PropsOnEnemies : public EnemyTest::EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        TestHarness::InstallService(Engine::Tween::Install);
        Engine::Tween::RegisterTypes();
        FX::RegisterTypes();
        Envirnoment::RegisterTypes();
        Engine::Haptics::SetDisabled(false);
        Engine::Haptics::ResetCount();
        _root.Write("templates/Ray.json", RayTemplate);
    }
    template <typename T>
    static T* Find(const std::string& path) {
        // Gives null for a missing scene, object or component alike, so a wrong path in a test
        // shows up as a null pointer.
        Engine::Scene* scene = Engine::SceneManager::GetSceneByName("Level");
        Engine::GameObject* o = scene != nullptr ? scene->Find(path) : nullptr;
        return o != nullptr ? o->GetComponent<T>() : nullptr;
    }
    static std::vector<Enemies::Enemy*> Enemies() {
        std::vector<Enemies::Enemy*> all;
        Engine::FindObjectsOfType(all, false);
        return all;
    }
    static std::vector<FX::PowerRayFX*> LiveRays() {
        std::vector<FX::PowerRayFX*> all;
        // Rays lying in the pool are not found, so the size of the result is the number being
        // drawn.
        Engine::FindObjectsOfType(all, false);
        return all;
    }
};

// A hydrant behind the enemy at (0, 0, -6): jet 1 at the enemy's hips, jet 2 at a loose crate.
std::string Hydrant(const std::string& fields) {
    // The text starts with a comma because it is appended after the enemy in the scene's object
    // list, and `fields` likewise follows `_breakFX`. Child positions are local: Jet1 ends up at
    // (0, 1.1, -2) and Jet2 at (3, 0.5, -2), in line with the crate at z = -6, so the jets point
    // towards negative z.
    return R"(, {"name": "Hydrant", "position": [0, 0.5, -1], "components": [
        {"type": "Gidrant", "_maxHealth": 5, "_damagePerSecond": 20, "_duration": 1,
         "_effect": {"Element": "Water", "Duration": 0.5}, "_rayOrigin1": "Hydrant/Jet1", "_rayOrigin2": "Hydrant/Jet2",
         "_breakFX": "Hydrant/Burst")" +
           fields + R"(}, {"type": "BoxCollider", "_size": [0.5, 1, 0.5]}],
        "children": [
          {"name": "Jet1", "position": [0, 0.6, -1]},
          {"name": "Jet2", "position": [3, 0, -1]},
          {"name": "Burst", "components": [{"type": "GidrantBreakAnimation", "_upShard": "Hydrant/Burst/Cap",
             "_leftShard": "Hydrant/Burst/Left", "_rightShard": "Hydrant/Burst/Right", "_gayserVFX": "Hydrant/Burst/Geyser",
             "_leftRay": "Hydrant/Burst/Geyser/LeftLine", "_rightRay": "Hydrant/Burst/Geyser/RightLine",
             "_rotationSpeed": [0, 90, 0], "_scaleTrm": "Hydrant/Burst/Body"}],
           "children": [
             {"name": "Body", "position": [0, 0, 3]},
             {"name": "Cap", "position": [0, 0.6, 3], "components": [{"type": "Rigidbody", "_isKinematic": true},
                {"type": "BoxCollider", "_size": [0.3, 0.1, 0.3]}]},
             {"name": "Left", "position": [-0.3, 0, 3], "components": [{"type": "Rigidbody", "_isKinematic": true},
                {"type": "BoxCollider", "_size": [0.1, 0.3, 0.3]}]},
             {"name": "Right", "position": [0.3, 0, 3], "components": [{"type": "Rigidbody", "_isKinematic": true},
                {"type": "BoxCollider", "_size": [0.1, 0.3, 0.3]}]},
             {"name": "Geyser", "active": false, "children": [
                {"name": "LeftLine", "components": [{"type": "LineRenderer", "_startWidth": 0.4, "_endWidth": 0.4}]},
                {"name": "RightLine", "components": [{"type": "LineRenderer", "_startWidth": 0.4, "_endWidth": 0.4}]}]}]}]},
      {"name": "Crate", "position": [3, 0.5, -6], "components": [{"type": "Rigidbody"},
         {"type": "BoxCollider", "_size": [1, 1, 1]}]})";
}

TEST_F(PropsOnEnemies, HydrantBurstsOnceAndItsJetsDamageWetAndPush) {
    LoadEnemy({}, Hydrant(""));
    auto* hydrant = Find<Gidrant>("Hydrant");
    ASSERT_NE(hydrant, nullptr);
    Engine::GameObject& cap = *Engine::SceneManager::GetSceneByName("Level")->Find("Hydrant/Burst/Cap");
    const float capY = cap.GetTransform().Position().y;
    const float crateZ = Find<Engine::Physics::Rigidbody>("Crate")->Position().z;
    // The first hit takes all 5 health, and the other two arrive before a step runs. One pulse in
    // total shows that they are ignored.
    for (int i = 0; i < 3; ++i) {
        hydrant->TakeDamage(5, ElementType::Fire);
    }
    EXPECT_TRUE(hydrant->Used());
    EXPECT_EQ(Engine::Haptics::PulseCount(), 1);
    EXPECT_TRUE(Engine::SceneManager::GetSceneByName("Level")->Find("Hydrant/Burst/Geyser")->ActiveSelf());
    EXPECT_EQ(cap.GetTransform().Parent(), nullptr) << "the cap flies off";

    // 0.3 s is inside the 1 s of the jets, so damage, wetness and push are checked while they
    // still act.
    TestHarness::StepSeconds(0.3f);
    EXPECT_TRUE(E().HasEffect(ElementType::Water));
    EXPECT_LT(E().CurrentHealth(), 100.0f);
    EXPECT_LT(Body().Ragdoll()->MuscleWeight(0), 1.0f) << "the enemy is pushed through its ragdoll";
    EXPECT_LT(Find<Engine::Physics::Rigidbody>("Crate")->Position().z, crateZ - 0.05f)
        << "the crate along the jet";
    EXPECT_GT(cap.GetTransform().Position().y, capY);

    // A hydrant bursts once: more hits change nothing.
    hydrant->TakeDamage(50, ElementType::Other);
    EXPECT_EQ(Engine::Haptics::PulseCount(), 1);
    // This reaches 1.1 s after the burst, past the 1 s duration, so the health read next is the
    // final value.
    TestHarness::StepSeconds(0.8f); // the jets have stopped
    const float health = E().CurrentHealth();
    // The water effect lasts 0.5 s from its last refresh at about 1 s, so it is over by the 1.7 s
    // reached here.
    TestHarness::StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(E().CurrentHealth(), health);
    EXPECT_FALSE(E().HasEffect(ElementType::Water)) << "the last refresh has run out";
}

TEST_F(PropsOnEnemies, WithoutPuppetPushEnemiesAreOnlyDamagedAndWetted) {
    LoadEnemy({}, Hydrant(R"(, "_puppetPushForce": 0)"));
    auto* hydrant = Find<Gidrant>("Hydrant");
    ASSERT_NE(hydrant, nullptr);
    hydrant->TakeDamage(5, ElementType::Other);
    TestHarness::StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(Body().Ragdoll()->MuscleWeight(0), 1.0f);
    EXPECT_TRUE(E().HasEffect(ElementType::Water));
    EXPECT_FALSE(E().HasEffect(ElementType::Electricity)) << "water alone never electrocutes";
    TestHarness::StepSeconds(0.6f);
    // One second of jet at 20 per second, on a part without multipliers.
    EXPECT_NEAR(E().CurrentHealth(), 80.0f, 0.5f);
}

TEST_F(PropsOnEnemies, BurstEndsWithThinningLinesAndSlowingSpinThenHidesTheGeyser) {
    LoadEnemy({}, Hydrant(""));
    auto* hydrant = Find<Gidrant>("Hydrant");
    ASSERT_NE(hydrant, nullptr);
    auto* burst = Find<Envirnoment::GidrantBreakAnimation>("Hydrant/Burst");
    auto* line = Find<Engine::Render::LineRenderer>("Hydrant/Burst/Geyser/LeftLine");
    Engine::GameObject& geyser = *Engine::SceneManager::GetSceneByName("Level")->Find("Hydrant/Burst/Geyser");
    hydrant->TakeDamage(5, ElementType::Other);
    TestHarness::StepSeconds(0.5f);
    const float spin = burst->GetTransform().LocalEulerAngles().y;
    EXPECT_NEAR(spin, 45.0f, 2.0f) << "90 degrees per second";
    EXPECT_FLOAT_EQ(line->StartWidth(), 0.4f);
    TestHarness::StepSeconds(1.0f); // half way through the ending
    EXPECT_TRUE(burst->IsEnding());
    // 1.5 s after the break is 1 s of jet plus 0.5 s of ending, so the width of 0.4 has thinned to
    // 0.2.
    EXPECT_NEAR(line->StartWidth(), 0.2f, 0.02f);
    EXPECT_NEAR(Find<Engine::Render::LineRenderer>("Hydrant/Burst/Geyser/RightLine")->EndWidth(), 0.2f,
                0.02f);
    EXPECT_TRUE(geyser.ActiveSelf());
    TestHarness::StepSeconds(0.55f);
    // At 2.05 s the ending, which takes 1 s, is over and the geyser object is switched off.
    EXPECT_FALSE(geyser.ActiveSelf());
    EXPECT_FALSE(burst->IsEnding());
}

// A tower beside the enemies, given them as its control point does.
class TowerTest : public PropsOnEnemies {
protected:
    // `enemies` counts the one that LoadEnemy places itself, so the loop starts at 1: for 3 it
    // adds two, at x = 2 and 4. With 0 that enemy is still in the scene, but the tower is not told
    // about it.
    ElectricityTower* Load(int enemies) {
        std::string more;
        for (int i = 1; i < enemies; ++i) {
            more += R"(, {"template": "templates/Enemy.json", "position": [)" + std::to_string(2 * i) +
                    ", 0, -6]}";
        }
        // `_damagePerSecond` is 0 so that an enemy's death can come only from the effect, not from
        // ray damage. The tip stands at (0, 3, -3) in the world.
        more += R"(, {"name": "Tower", "position": [0, 0, -3], "components": [{"type": "ElectricityTower",
            "_maxHealth": 5, "_duration": 1, "_damagePerSecond": 0, "_rayOrigin": "Tower/Tip", "_rayPrefab": "templates/Ray.json"},
            {"type": "BoxCollider", "_size": [0.5, 3, 0.5]}], "children": [{"name": "Tip", "position": [0, 3, 0]}]})";
        LoadEnemy({}, more);
        auto* tower = Find<ElectricityTower>("Tower");
        if (tower != nullptr && enemies > 0) {
            std::vector<Engine::Weak<Enemies::Enemy>> targets;
            for (Enemies::Enemy* e : Enemies()) {
                targets.emplace_back(e);
            }
            // The list has to be in place before the first hit, because the discharge happens
            // inside TakeDamage.
            tower->SetTargetEnemies(targets);
        }
        return tower;
    }
};

TEST_F(TowerTest, DischargesOnceIntoEveryEnemyAlongRaysThatFollowThem) {
    ElectricityTower* tower = Load(3);
    ASSERT_NE(tower, nullptr);
    ASSERT_EQ(tower->TargetEnemies().size(), 3u);
    // The first of these hits uses up the 5 health; three rays instead of nine show that the
    // others do not discharge again.
    for (int i = 0; i < 3; ++i) {
        tower->TakeDamage(5, ElementType::Other); // several hits in one step
    }
    EXPECT_TRUE(tower->Used());
    EXPECT_EQ(LiveRays().size(), 3u);
    EXPECT_EQ(Levels::DynamicObjectsHandler::Instance()->Count(), 3);
    for (Enemies::Enemy* e : Enemies()) {
        EXPECT_TRUE(e->HasEffect(ElementType::Electricity));
        EXPECT_TRUE(e->IsAlive()) << "dry enemies are held, not killed";
    }
    TestHarness::Step(2);
    for (std::size_t i = 0; i < 3; ++i) {
        // Ray i belongs to target i: both lists keep the same order.
        const FX::PowerRayFX* ray = tower->Rays()[i].Get();
        ASSERT_NE(ray, nullptr);
        const Enemies::Enemy* enemy = tower->TargetEnemies()[i].Get();
        EXPECT_NEAR(glm::distance(ray->EndPosition(), enemy->Body()->MiddleSpine()->Position()), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::distance(ray->StartPosition(), glm::vec3(0, 3, -3)), 0.0f, 1e-3f);
    }
    TestHarness::StepSeconds(1.0f);
    EXPECT_TRUE(LiveRays().empty()) << "the rays go back when the discharge ends";
    for (Enemies::Enemy* e : Enemies()) {
        EXPECT_FALSE(e->HasEffect(ElementType::Electricity)) << "and the effect with them";
    }
    // Healing first rules out that the tower stays quiet merely for lack of health; what stops it
    // is being used up.
    tower->Heal(100);
    tower->TakeDamage(200, ElementType::Other);
    EXPECT_TRUE(LiveRays().empty()) << "never again";
}

TEST_F(TowerTest, WetEnemiesDieAtOnceAndKeepTheirRay) {
    ElectricityTower* tower = Load(2);
    ASSERT_NE(tower, nullptr);
    Enemies::Enemy& wet = *tower->TargetEnemies()[0].Get();
    Enemies::Enemy& dry = *tower->TargetEnemies()[1].Get();
    // Water has to be on the enemy before the hit: the electricity finds it wet and kills it
    // inside the TakeDamage call, while the dry one is only held.
    wet.ApplyEffect(EnemyTest::Effect(ElementType::Water));
    tower->TakeDamage(5, ElementType::Other);
    EXPECT_FALSE(wet.IsAlive());
    EXPECT_TRUE(dry.IsAlive());
    // This is half of the 1 s discharge, so the ray is still out although its enemy is dead.
    TestHarness::StepSeconds(0.5f);
    const FX::PowerRayFX* ray = tower->Rays()[0].Get();
    ASSERT_NE(ray, nullptr);
    EXPECT_NEAR(glm::distance(ray->EndPosition(), wet.Body()->MiddleSpine()->Position()), 0.0f, 1e-3f)
        << "the ray follows the falling body";
}

TEST_F(TowerTest, WithoutEnemiesTheTowerIsSpentWithoutEffect) {
    ElectricityTower* tower = Load(0);
    ASSERT_NE(tower, nullptr);
    tower->TakeDamage(5, ElementType::Other);
    EXPECT_TRUE(tower->Used());
    EXPECT_TRUE(LiveRays().empty());
    // `E()` is in the scene but was not handed over, so the tower does not look for enemies by
    // itself. It counts as used all the same.
    EXPECT_FALSE(E().HasEffect(ElementType::Electricity));
}

TEST_F(TowerTest, AControlPointHandsItsEnemiesToTheTowersUnderItsContent) {
    Levels::RegisterTypes();
    // One enemy stands outside the point and one under its content, next to an active and an
    // inactive tower. The outside one checks that the search stays within the content root.
    LoadEnemy(
        {}, R"(, {"name": "Point", "components": [{"type": "ControlPoint", "_contentRoot": "Point/Content"}],
        "children": [{"name": "Content", "children": [
          {"template": "templates/Enemy.json", "position": [2, 0, -6]},
          {"name": "Tower", "components": [{"type": "ElectricityTower", "_rayOrigin": "Point/Content/Tower",
             "_rayPrefab": "templates/Ray.json"}]},
          {"name": "Off", "active": false, "components": [{"type": "ElectricityTower", "_rayOrigin": "Point/Content/Off",
             "_rayPrefab": "templates/Ray.json"}]}]}]})");
    auto* point = Find<Levels::ControlPoint>("Point");
    ASSERT_NE(point, nullptr);
    point->Init(nullptr, nullptr);
    EXPECT_EQ(point->LightTowerCount(), 1) << "only active towers";
    const auto& targets = Find<ElectricityTower>("Point/Content/Tower")->TargetEnemies();
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].Get(), point->AllEnemies()[0].Get());
    EXPECT_NE(targets[0].Get(), &E()) << "not the enemy outside the point";
}

TEST_F(TowerTest, ChainDrawsBetweenNeighbouringLinksAndReturnsSurplusRays) {
    Load(0);
    const auto* prefab =
        Engine::Data::AssetDatabase::Load<Engine::Data::Template>("templates/Ray.json").Value();
    Envirnoment::RaysChain chain(prefab);
    Engine::Scene* scene = Engine::SceneManager::GetSceneByName("Level");
    Engine::GameObject& a = *Engine::GameObject::Create("A", scene);
    Engine::GameObject& b = *Engine::GameObject::Create("B", scene);
    Engine::GameObject& c = *Engine::GameObject::Create("C", scene);
    b.GetTransform().SetPosition({0, 0, -4});
    c.GetTransform().SetPosition({4, 0, -4});
    chain.AddLink(a);
    chain.Update();
    // A ray joins two neighbouring links, so n links need n - 1 rays: 1 gives 0, and 3 give 2.
    EXPECT_TRUE(LiveRays().empty()) << "one link draws nothing";
    chain.AddLink(b);
    chain.AddLink(c);
    // B is offered a second time; a second entry would add a ray from C back to B.
    chain.AddLink(b);
    EXPECT_EQ(chain.LinkCount(), 3) << "a link is added once";
    chain.Update();
    ASSERT_EQ(chain.RayCount(), 2);
    EXPECT_EQ(chain.Ray(0)->StartPosition(), a.GetTransform().Position());
    EXPECT_EQ(chain.Ray(1)->StartPosition(), b.GetTransform().Position());
    EXPECT_EQ(chain.Ray(1)->EndPosition(), c.GetTransform().Position());

    chain.RemoveLink(b);
    chain.RemoveLink(c);
    // A is left alone, so no rays are needed and both have gone back once Update returns.
    chain.Update();
    EXPECT_EQ(chain.RayCount(), 0);
    EXPECT_TRUE(LiveRays().empty()) << "both rays back in their pool";

    // Rays taken back with the level's pooled objects are replaced, never drawn from the pool.
    chain.AddLink(b);
    chain.Update();
    // The chain is not told that its ray was taken back. The next Update has to notice this and
    // commission another one, still for the pair A and B.
    Levels::DynamicObjectsHandler::Instance()->DecommissionAll();
    chain.Update();
    ASSERT_EQ(chain.RayCount(), 1);
    EXPECT_TRUE(chain.Ray(0)->IsCommissioned());
}

} // namespace
