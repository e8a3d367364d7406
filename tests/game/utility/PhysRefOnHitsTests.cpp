// Hits found by real physics queries lead to the game component behind the collider.
#include "engine/data/Registry.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Registration.h"
#include "game/utility/PhysicsExt.h"
#include "game/utility/ReferencingUtility.h"
#include "tests/support/Harness.h"

#include <array>
#include <gtest/gtest.h>

namespace {

class Target : public Engine::Component {};

class PhysRefOnHits : public testing::Test {
protected:
    void SetUp() override {
        TestHarness::ResetWorld();
        Engine::Physics::RegisterTypes();
        TestHarness::InstallService(Engine::Physics::PhysicsScene::Install,
                                    Engine::Physics::PhysicsSettings{});
        Engine::Data::Registry::RegisterComponent<Target>("Target");
    }
    void TearDown() override { TestHarness::ResetWorld(); }
};

} // namespace

TEST_F(PhysRefOnHits, LinecastHitsLeadToTheNearestComponentUpTheHierarchy) {
    Engine::Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [
      {"name": "Enemy", "position": [0, 0, -5], "components": [{"type": "Target"}],
       "children": [{"name": "Head", "components": [{"type": "SphereCollider", "_radius": 0.5}]}]},
      {"name": "Crate", "position": [0, 0, -10], "components": [{"type": "BoxCollider"}]}
    ]})");
    TestHarness::Step(1, 0.02f); // colliders enter the world on the first fixed step
    std::array<Engine::Physics::ColliderHit, 4> hits{};
    const int count =
        Utility::PhysicsExt::LinecastNonAlloc({0, 0, 0}, {0, 0, -20}, hits, Engine::Physics::AllLayers);
    ASSERT_EQ(count, 2);
    using Utility::ReferencingUtility::GetPhysRef;
    EXPECT_EQ(GetPhysRef<Target>(hits[0]), scene->Find("Enemy")->GetComponent<Target>());
    EXPECT_EQ(GetPhysRef<Target>(hits[1]), nullptr); // the crate has nothing behind it
    EXPECT_EQ(GetPhysRef<Target>(Engine::Physics::ColliderHit{}), nullptr);
    // Shorter than the distance to the enemy: nothing.
    EXPECT_EQ(Utility::PhysicsExt::LinecastNonAlloc({0, 0, 0}, {0, 0, -3}, hits, Engine::Physics::AllLayers),
              0);
}
