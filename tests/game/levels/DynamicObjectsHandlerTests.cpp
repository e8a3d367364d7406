/*
 * Checks that the handler gathers pooled objects during a level and sends them back together when
 * DecommissionAll is called. The templates and poolers come from PoolingFixture, whose TestElement
 * counts how often it was returned. Objects that came back early or were destroyed in the meantime
 * must not disturb the sweep.
 */
#include "game/levels/DynamicObjectsHandler.h"
#include "tests/game/pooling/PoolingFixture.h"

using namespace PoolingTest;
using Levels::DynamicObjectsHandler;
using Pooling::PoolingExt;

namespace {

class DynamicObjectsHandlerTests : public PoolingFixture {
protected:
    void SetUp() override {
        PoolingFixture::SetUp();
        // Creates the Main scene, so it has to run before the handler's object is placed there.
        MakePoolers();
        Engine::GameObject* o = Engine::GameObject::Create("DynamicObjects", Main);
        Handler = o->AddComponent<DynamicObjectsHandler>();
    }
    DynamicObjectsHandler* Handler = nullptr;
};

TEST_F(DynamicObjectsHandlerTests, DecommissionAllReturnsEveryRegisteredObjectOnceAndEmptiesTheSet) {
    Handler->DecommissionAll(); // nothing registered: nothing happens
    TestElement* soul = PoolingExt::Pool<TestElement>(Bullet);
    TestElement* ray = PoolingExt::AutoPool<TestElement>(Spark);
    TestElement* back = PoolingExt::Pool<TestElement>(Spark);
    Handler->Add(*soul);
    // Adding the same element twice counts once, so four calls leave three entries.
    Handler->Add(*soul);
    Handler->Add(*ray);
    Handler->Add(*back);
    // Returning to the pool doesn't remove the entry, so the count below stays at 3. The sweep
    // must then skip this element, and its count of returns stays at 1.
    back->Decommission(); // came back by itself during the level
    EXPECT_EQ(Handler->Count(), 3);

    Handler->DecommissionAll();
    EXPECT_EQ(soul->Decommissions, 1);
    EXPECT_EQ(ray->Decommissions, 1);
    EXPECT_EQ(back->Decommissions, 1);
    EXPECT_FALSE(soul->IsCommissioned());
    EXPECT_FALSE(ray->IsCommissioned());
    EXPECT_EQ(Handler->Count(), 0);

    // The next level registers afresh.
    TestElement* next = PoolingExt::Pool<TestElement>(Bullet);
    Handler->Add(*next);
    Handler->DecommissionAll();
    // The pool hands out the element used as soul above, and its counter runs on from 1 to 2.
    EXPECT_EQ(next->Decommissions, 2);
}

TEST_F(DynamicObjectsHandlerTests, ObjectsDestroyedDuringTheLevelAreSkipped) {
    TestElement* gone = PoolingExt::Pool<TestElement>(Bullet);
    TestElement* kept = PoolingExt::Pool<TestElement>(Bullet);
    Handler->Add(*gone);
    Handler->Add(*kept);
    // From here on the pointer is dead, and the handler has to notice that by itself.
    Engine::GameObject::DestroyImmediate(&gone->Owner());
    Handler->DecommissionAll();
    EXPECT_EQ(kept->Decommissions, 1);
    EXPECT_EQ(Handler->Count(), 0);
}

TEST_F(DynamicObjectsHandlerTests, ASecondHandlerDestroysItselfAndRegistrationsGoToTheFirst) {
    Engine::GameObject* extra = Engine::GameObject::Create("Extra", Main);
    extra->AddComponent<DynamicObjectsHandler>();
    // A weak reference can be asked whether the object still exists after it has been destroyed.
    Engine::Weak<Engine::GameObject> extraRef(extra);
    // The extra object is gone only after a frame has run, so the check has to wait for one step.
    TestHarness::Step();
    EXPECT_FALSE(extraRef);
    EXPECT_EQ(DynamicObjectsHandler::Instance(), Handler);
}

} // namespace
