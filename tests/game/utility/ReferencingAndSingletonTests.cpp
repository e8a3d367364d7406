/*
 * Checks two ways to find a component: GetPhysRef searches from an object upwards through its
 * parents, and Singleton remembers one instance of its type. The fixture builds the chain Enemy,
 * Hips, Hand, so components can be placed at different depths above the collider.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/utility/ReferencingUtility.h"
#include "game/utility/Singleton.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

namespace {

class IDamagable {
public:
    virtual ~IDamagable() = default;
};
// IDamagable is not a component type, so finding this class through it takes a lookup by
// interface.
class Body : public Engine::Component, public IDamagable {};
class Collider : public Engine::Component {};
class Director : public Utility::Singleton<Director> {};

class ReferencingTests : public testing::Test {
protected:
    void SetUp() override {
        TestHarness::ResetWorld();
        scene = Engine::SceneManager::CreateScene("Test");
        enemy = Engine::GameObject::Create("Enemy", scene);
        hips = Engine::GameObject::Create("Hips", scene);
        hand = Engine::GameObject::Create("Hand", scene);
        hips->GetTransform().SetParent(&enemy->GetTransform());
        hand->GetTransform().SetParent(&hips->GetTransform());
    }
    void TearDown() override { TestHarness::ResetWorld(); }
    Engine::Scene* scene = nullptr;
    Engine::GameObject* enemy = nullptr;
    Engine::GameObject* hips = nullptr;
    Engine::GameObject* hand = nullptr;
};

TEST_F(ReferencingTests, GetPhysRefPrefersTheCollidersOwnObjectThenTheNearestAncestor) {
    using Utility::ReferencingUtility::GetPhysRef;
    Body* top = enemy->AddComponent<Body>();
    const Collider* collider = hand->AddComponent<Collider>();
    EXPECT_EQ(GetPhysRef<Body>(*collider), top);
    EXPECT_EQ(GetPhysRef<IDamagable>(*hand), top); // interfaces too

    // Each new Body sits closer to the collider than the last, so the answer must move down from
    // Enemy to Hips to Hand.
    Body* middle = hips->AddComponent<Body>();
    EXPECT_EQ(GetPhysRef<Body>(*collider), middle);
    Body* own = hand->AddComponent<Body>();
    EXPECT_EQ(GetPhysRef<Body>(*collider), own);
    // The collider sits on Hand, below Enemy, and the search does not go down to children.
    EXPECT_EQ(GetPhysRef<Collider>(*enemy), nullptr);
}

TEST_F(ReferencingTests, SingletonCachesAndFindsAReplacementOnceTheCachedOneIsDestroyed) {
    EXPECT_EQ(Director::Instance(), nullptr);
    Director* first = enemy->AddComponent<Director>();
    EXPECT_FALSE(Director::ObjectExists()); // never searches
    EXPECT_EQ(Director::Instance(), first);
    // A second instance does not displace the cached one while that one lives.
    Director* second = hips->AddComponent<Director>();
    EXPECT_EQ(Director::InstanceNoVerbose(), first);

    // Destroys only the component. It stops counting at once, before the step that follows, and
    // ObjectExists stays false until Instance searches again and caches the second one.
    Engine::GameObject::Destroy(first);
    EXPECT_FALSE(Director::ObjectExists());
    TestHarness::Step();
    EXPECT_FALSE(Director::ObjectExists());
    EXPECT_EQ(Director::Instance(), second);
    EXPECT_TRUE(Director::ObjectExists());
}

} // namespace
