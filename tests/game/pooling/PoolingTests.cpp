/*
 * Checks the pooling facade, its two poolers and the pools they keep for each template, by taking,
 * returning and destroying elements and then comparing counts, parents and scenes. An element
 * moves from its pool's available set to the in-use set on a take and back on Decommission, and
 * the reference it carries leads it to the pool that made it. Only the auto pooler sweeps, which
 * is why those tests step time, and they run a first frame beforehand because the sweep starts
 * there. Destruction tests check that neither pools nor facade keep anything that has died.
 */
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/game/pooling/PoolingFixture.h"
#include "tests/support/TestLog.h"

#include <glm/glm.hpp>

using namespace PoolingTest;
using Pooling::PoolingExt;

namespace {

class PoolingTests : public PoolingFixture {
protected:
    void SetUp() override {
        PoolingFixture::SetUp();
        MakePoolers();
    }
    int Available(Pooling::GenericPooler& pooler, const Engine::Data::Template* t) {
        // A pool exists only once its template has been asked for, so a missing pool counts as 0
        // here and in InUse. A test that must tell a missing pool from an empty one calls FindPool
        // itself.
        const Pooling::GenericPool* pool = pooler.FindPool(t);
        return pool != nullptr ? pool->AvailableElementsCount() : 0;
    }
    int InUse(Pooling::GenericPooler& pooler, const Engine::Data::Template* t) {
        const Pooling::GenericPool* pool = pooler.FindPool(t);
        return pool != nullptr ? pool->InUseElements().Count() : 0;
    }
};

TEST_F(PoolingTests, TakeFromEmptyPoolClonesUnderHolderAndHandsOutTheSameElementAfterItReturns) {
    TestElement* first = PoolingExt::Pool<TestElement>(Bullet);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsCommissioned());
    EXPECT_FALSE(first->UsesAutoPool());
    EXPECT_TRUE(first->Owner().ActiveInHierarchy());
    EXPECT_EQ(first->Commissions, 1);
    const Engine::Transform* holder = first->GetTransform().Parent();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->Parent(), &Generic->GetTransform());
    EXPECT_EQ(first->GetTransform().LocalPosition(), glm::vec3(1, 2, 3)); // template placement kept
    EXPECT_EQ(first->PoolRef(), Generic->FindPool(Bullet)->Id());
    EXPECT_EQ(InUse(*Generic, Bullet), 1);

    // Takes the element out of the holder and moves it, as a user would, so the checks after
    // Decommission show that the return restores the parent but not the place.
    first->GetTransform().SetParent(nullptr, true);
    first->GetTransform().SetPosition({7, 8, 9});
    first->Decommission();
    EXPECT_FALSE(first->IsCommissioned());
    EXPECT_FALSE(first->Owner().ActiveSelf());
    EXPECT_EQ(first->GetTransform().Parent(), holder);
    EXPECT_EQ(first->GetTransform().Position(), glm::vec3(7, 8, 9)); // world placement kept on return
    EXPECT_EQ(Available(*Generic, Bullet), 1);
    EXPECT_EQ(InUse(*Generic, Bullet), 0);

    TestElement* again = PoolingExt::Pool<TestElement>(Bullet);
    // The same pointer and a total of 1 together show reuse: a second clone would have raised the
    // total to 2.
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->Commissions, 2);
    EXPECT_TRUE(again->Owner().ActiveSelf());
    EXPECT_EQ(Generic->GetTotalObjectCount(Bullet), 1);
}

TEST_F(PoolingTests, BothSetsHaveRoomForEveryElementSoTakesAndReturnsDontAllocate) {
    std::vector<TestElement*> taken;
    for (int i = 0; i < 9; ++i) {
        taken.push_back(PoolingExt::Pool<TestElement>(Bullet));
    }
    const Pooling::GenericPool* pool = Generic->FindPool(Bullet);
    ASSERT_NE(pool, nullptr);
    // Nine in use, none back yet: the available set already holds room for all of them.
    EXPECT_GE(pool->AvailableElements().Capacity(), 9);
    EXPECT_GE(pool->InUseElements().Capacity(), 9);
    for (TestElement* element : taken) {
        // Each return moves one element into the available set, whose capacity was checked before
        // the first of them, so none of the nine returns has to grow it.
        element->Decommission();
    }
    EXPECT_EQ(Available(*Generic, Bullet), 9);
}

TEST_F(PoolingTests, TemplatesAndPoolersNeverSharePools) {
    TestElement* bullet = PoolingExt::Pool<TestElement>(Bullet);
    TestElement* spark = PoolingExt::Pool<TestElement>(Spark);
    // The same template as `bullet` but through the other pooler, so the three elements belong to
    // three pools.
    TestElement* autoBullet = PoolingExt::AutoPool<TestElement>(Bullet);
    ASSERT_TRUE(bullet && spark && autoBullet);
    EXPECT_NE(bullet->PoolRef(), spark->PoolRef());
    EXPECT_NE(bullet->PoolRef(), autoBullet->PoolRef());
    EXPECT_TRUE(autoBullet->UsesAutoPool());

    autoBullet->Decommission();
    bullet->Decommission();
    EXPECT_EQ(Available(*Auto, Bullet), 1);
    EXPECT_EQ(Available(*Generic, Bullet), 1);
    EXPECT_EQ(Available(*Generic, Spark), 0);
    // Takes from both poolers again: each must hand back its own element although the templates
    // are equal.
    EXPECT_EQ(PoolingExt::AutoPool<TestElement>(Bullet), autoBullet);
    EXPECT_EQ(PoolingExt::Pool<TestElement>(Bullet), bullet);
}

TEST_F(PoolingTests, SustainPoolCountsOnlyAvailableElements) {
    struct Case {
        int available;
        int inUse;
        int target;
        int expectedAvailable;
    };
    // Reads as available, in use, target, expected: 5 available with target 3 loses two, and 1
    // available gains two. With 1 available and 2 in use the pool already owns three, yet two more
    // are made because those in use don't count. Targets of 0 and -1 change nothing, so 0 does not
    // empty a pool.
    const Case cases[] = {{3, 0, 3, 3}, {5, 0, 3, 3}, {1, 0, 3, 3},
                          {1, 2, 3, 3}, {4, 0, 0, 4}, {2, 0, -1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.available << " available, " << c.inUse << " in use, target " << c.target);
        // Destroys the poolers of the case before, so each case starts with empty pools;
        // MakePoolers then renews the pointers.
        Engine::World::Reset(); // templates stay loaded
        MakePoolers();
        // Creates the whole stock first and then takes out the part in use. For the fourth case
        // that is three made and two taken, which leaves one available.
        PoolingExt::SustainPool(Bullet, c.available + c.inUse, {0, 0, 0});
        for (int i = 0; i < c.inUse; ++i) {
            ASSERT_NE(PoolingExt::Pool<TestElement>(Bullet), nullptr);
        }
        ASSERT_EQ(Available(*Generic, Bullet), c.available);
        PoolingExt::SustainPool(Bullet, c.target, {0, 0, 0});
        EXPECT_EQ(Available(*Generic, Bullet), c.expectedAvailable);
        EXPECT_EQ(InUse(*Generic, Bullet), c.inUse);
        // Trimmed elements are gone from the scene, not just from the pool.
        EXPECT_EQ(Generic->FindPool(Bullet)->Parent()->GetTransform().ChildCount(),
                  c.expectedAvailable + c.inUse);
    }
}

TEST_F(PoolingTests, PreCreatedElementsAreInactiveAtTheGivenPlaceAndMarkedForTheirPooler) {
    PoolingExt::SustainAutoPool(Spark, 2, {2000, 2000, 2000});
    const Pooling::GenericPool* pool = Auto->FindPool(Spark);
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->AvailableElementsCount(), 2);
    for (int i = 0; i < 2; ++i) {
        // Read from the available set directly, because taking the elements would commission them
        // and change the state under test.
        Pooling::IGenericPoolElement* e = pool->AvailableElements().At(i);
        EXPECT_FALSE(e->PoolObject().ActiveSelf());
        EXPECT_FALSE(e->IsCommissioned());
        EXPECT_TRUE(e->UsesAutoPool());
        EXPECT_EQ(e->PoolNode().Position(), glm::vec3(2000, 2000, 2000));
        EXPECT_EQ(e->PoolNode().Parent(), &pool->Parent()->GetTransform());
    }
}

TEST_F(PoolingTests, DecommissionOfAnAvailableElementDoesNothingAndDestroyedElementsLeaveTheirPool) {
    TestElement* a = PoolingExt::Pool<TestElement>(Bullet);
    TestElement* b = PoolingExt::Pool<TestElement>(Bullet);
    a->Decommission();
    // The second call must neither run the hook again nor enter the element twice; a double entry
    // would let two users hold the same element.
    a->Decommission();
    EXPECT_EQ(a->Decommissions, 1);
    EXPECT_EQ(Available(*Generic, Bullet), 1);

    Engine::GameObject::DestroyImmediate(&a->Owner()); // available
    Engine::GameObject::Destroy(&b->Owner());          // in use, deferred
    // Destroy waits for the end of a frame, so the element in use leaves its pool only with this
    // step.
    TestHarness::Step();
    EXPECT_EQ(Generic->GetTotalObjectCount(Bullet), 0);
    TestElement* fresh = PoolingExt::Pool<TestElement>(Bullet);
    ASSERT_NE(fresh, nullptr);
    // The count is compared and not the pointer, since a new clone may land at the address of a
    // destroyed one.
    EXPECT_EQ(Generic->GetTotalObjectCount(Bullet), 1);
}

TEST_F(PoolingTests, ForceDecommissionAllLeavesNoElementInUse) {
    TestElement* a = PoolingExt::Pool<TestElement>(Bullet);
    PoolingExt::Pool<TestElement>(Spark);
    // Busy says it is not available, so its return shows that the forced way doesn't ask the
    // element.
    PoolingExt::AutoPool<TestElement>(Busy);
    PoolingExt::ForceDecommissionAll();
    EXPECT_EQ(InUse(*Generic, Bullet), 0);
    EXPECT_EQ(InUse(*Generic, Spark), 0);
    EXPECT_EQ(InUse(*Auto, Busy), 0);
    EXPECT_EQ(Available(*Auto, Busy), 1);
    EXPECT_FALSE(a->Owner().ActiveSelf());
}

TEST_F(PoolingTests, AutoPoolerSweepReclaimsFinishedElementsOnlyAtItsInterval) {
    TestHarness::Step(); // the sweep starts with the pooler's first frame
    TestElement* done = PoolingExt::AutoPool<TestElement>(Bullet);
    TestElement* busy = PoolingExt::AutoPool<TestElement>(Busy);
    TestElement* generic = PoolingExt::Pool<TestElement>(Bullet);
    // The waits straddle the default interval: after 4.9 s nothing has been swept, after 5.1 s the
    // finished element is back.
    TestHarness::StepSeconds(4.9f);
    EXPECT_TRUE(done->IsCommissioned());
    TestHarness::StepSeconds(0.2f);
    EXPECT_FALSE(done->IsCommissioned());
    EXPECT_EQ(done->Decommissions, 1);
    // Time for several more sweeps, each of which has to leave the busy element alone.
    TestHarness::StepSeconds(20.0f);
    EXPECT_TRUE(busy->IsCommissioned());
    EXPECT_TRUE(generic->IsCommissioned()); // the generic pooler never sweeps
}

TEST_F(PoolingTests, FailedSweepIsLoggedAndTheNextIntervalSweepsAgain) {
    // Set before the first frame, because that is when the sweep starts.
    Auto->MoveBackToPoolEachX = 1.0f;
    TestHarness::Step();
    TestElement* element = PoolingExt::AutoPool<TestElement>(Bullet);
    element->ThrowOnAsk = true;
    // Just past the first sweep, which meets the throwing element. The flag has cleared itself by
    // then, so the sweep at about 2 s gets an answer and takes the element back.
    TestHarness::StepSeconds(1.05f);
    const auto errors = TestLog::TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("AutoPooler:: (AutoPooler)  Internal object error thrown: boom"),
              std::string::npos)
        << errors[0];
    EXPECT_TRUE(element->IsCommissioned());
    TestHarness::StepSeconds(1.0f);
    EXPECT_FALSE(element->IsCommissioned());
}

TEST_F(PoolingTests, SweepEndsForGoodOnceThePoolerIsDisabled) {
    Auto->MoveBackToPoolEachX = 1.0f;
    TestHarness::Step();
    TestElement* element = PoolingExt::AutoPool<TestElement>(Bullet);
    // The sweep is already running at this point. Enabling the pooler again does not restart it,
    // so an available element stays out for 3 s at an interval of 1 s.
    Auto->SetEnabled(false);
    TestHarness::StepSeconds(0.1f);
    Auto->SetEnabled(true);
    TestHarness::StepSeconds(3.0f);
    EXPECT_TRUE(element->IsCommissioned());
}

TEST_F(PoolingTests, BadRequestsLeaveThePoolsAsTheyWere) {
    // Plain has no pool element among its components, so its clone can't be pooled and must be
    // destroyed again.
    EXPECT_EQ(PoolingExt::Pool<TestElement>(Plain), nullptr);
    EXPECT_EQ(PoolingExt::Pool<TestElement>(nullptr), nullptr);
    TestElement* bullet = PoolingExt::Pool<TestElement>(Bullet);
    bullet->Decommission();
    // The pool holds a returned Bullet at this moment. The request must fail without taking it
    // out, which the count of 1 below confirms.
    EXPECT_EQ(PoolingExt::Pool<OtherElement>(Bullet), nullptr); // wrong element type
    EXPECT_EQ(PoolingExt::Pool<TestElement>(Other), nullptr);   // a fresh clone of the wrong type
    // One error for each of the four refused requests.
    EXPECT_EQ(TestLog::TakeErrors().size(), 4u);
    EXPECT_EQ(Available(*Generic, Bullet), 1);
    EXPECT_EQ(Generic->GetTotalObjectCount(Plain), 0);
    EXPECT_EQ(Generic->GetTotalObjectCount(Other), 0);
    // The failed request still left a pool with its holder behind, so FindPool returns one; only
    // the clone is gone.
    EXPECT_EQ(Generic->FindPool(Plain)->Parent()->GetTransform().ChildCount(), 0); // no stray clone
}

TEST_F(PoolingTests, DestroyingAPoolerFreesItsElementsAndTheFacadeForgetsIt) {
    TestElement* inUse = PoolingExt::Pool<TestElement>(Bullet);
    TestElement* parked = PoolingExt::Pool<TestElement>(Spark);
    parked->Decommission();
    // Outside the holder, the element would outlive the pooler if only the pooler's children were
    // destroyed, so the pooler has to free elements in use itself.
    inUse->GetTransform().SetParent(nullptr, true); // placed elsewhere by its user
    // Weak references, since the raw pointers can't be asked whether their elements are still
    // alive.
    Engine::Weak<TestElement> inUseRef(inUse);
    Engine::Weak<TestElement> parkedRef(parked);

    Engine::GameObject::Destroy(&Generic->Owner());
    TestHarness::Step();
    EXPECT_FALSE(inUseRef);
    EXPECT_FALSE(parkedRef);
    EXPECT_EQ(PoolingExt::GetGenericPooler(), nullptr);
    // Without a pooler the facade returns null and logs one error.
    EXPECT_EQ(PoolingExt::Pool<TestElement>(Bullet), nullptr);
    EXPECT_EQ(TestLog::TakeErrors().size(), 1u);

    // The auto pooler is untouched, and a new generic pooler takes over.
    EXPECT_NE(PoolingExt::AutoPool<TestElement>(Bullet), nullptr);
    Engine::GameObject* g = Engine::GameObject::Create("GenericPooler 2", Main);
    // Adding the component is enough to make it the facade's generic pooler; no further call is
    // needed.
    auto* second = g->AddComponent<Pooling::GenericPooler>();
    EXPECT_EQ(PoolingExt::GetGenericPooler(), second);
    EXPECT_NE(PoolingExt::Pool<TestElement>(Bullet), nullptr);
}

// An element that does not say goodbye when it dies (a hand-written implementation of the
// interface): its pool must still forget it, neither handing it out nor touching it on teardown
// (under the sanitizers a stale entry shows).
class SilentElement : public Engine::Component, public Pooling::IGenericPoolElement {
public:
    bool IsAvailable() const override { return true; }
    void Commission() override { Owner().SetActive(true); }
    // Keeps no commissioned state of its own, so unlike TestElement it doesn't ignore a second
    // call.
    void Decommission() override {
        Owner().SetActive(false);
        PoolingExt::ReturnToPool(*this);
    }
    Engine::GameObject& PoolObject() const override { return Owner(); }
    Engine::Transform& PoolNode() const override { return GetTransform(); }
};

TEST_F(PoolingTests, ElementsThatDieWithoutLeavingTheirPoolAreForgottenAnyway) {
    // Must come before Load, since the fixture's SetUp doesn't know this type.
    Engine::Data::Registry::RegisterComponent<SilentElement>("SilentElement");
    Write("templates/Silent.json",
          R"({"root": {"name": "Silent", "components": [{"type": "SilentElement"}]}})");
    const Engine::Data::Template* silent = Load("templates/Silent.json");
    auto* inUse = PoolingExt::Pool<SilentElement>(silent);
    auto* parked = PoolingExt::Pool<SilentElement>(silent);
    auto* kept = PoolingExt::Pool<SilentElement>(silent);
    parked->Decommission();
    kept->Decommission();
    // One dies in use and one while available, so both sets have to drop an entry without being
    // told. Of the three elements only `kept` remains.
    Engine::GameObject::DestroyImmediate(&inUse->Owner());
    Engine::GameObject::DestroyImmediate(&parked->Owner());
    EXPECT_EQ(Generic->GetTotalObjectCount(silent), 1);
    EXPECT_EQ(PoolingExt::Pool<SilentElement>(silent), kept);
    // With `kept` taken again the pool is empty and has to clone; a different pointer shows that
    // it didn't offer the destroyed `parked` or the same element twice.
    EXPECT_NE(PoolingExt::Pool<SilentElement>(silent), kept);

    Engine::Weak<SilentElement> keptRef(kept);
    Engine::GameObject::DestroyImmediate(&kept->Owner()); // in use this time
    // The pooler goes last, so its teardown runs over an in-use set that held the dead element and
    // must not follow that entry.
    Engine::GameObject::Destroy(&Generic->Owner());
    TestHarness::Step();
    EXPECT_FALSE(keptRef);
}

TEST_F(PoolingTests, ElementsGoBackToThePoolerThatMadeThemEvenAfterTheFacadeMovedOn) {
    TestElement* element = PoolingExt::Pool<TestElement>(Bullet);
    Engine::GameObject* g = Engine::GameObject::Create("GenericPooler 2", Main);
    auto* second = g->AddComponent<Pooling::GenericPooler>();
    ASSERT_EQ(PoolingExt::GetGenericPooler(), second);
    // Decommission finds its way by the element's own pool reference. Going through the facade
    // would lead to `second`, which has no pool for it.
    element->Decommission();
    EXPECT_EQ(Available(*Generic, Bullet), 1);
    // Destruction takes the same way: the first pooler forgets the element although the facade no
    // longer points at it.
    Engine::GameObject::DestroyImmediate(&element->Owner());
    EXPECT_EQ(Generic->GetTotalObjectCount(Bullet), 0);
}

TEST_F(PoolingTests, PooledElementsSurviveTheUnloadOfTheLevelTheyWereUsedIn) {
    Engine::Scene* level = Engine::SceneManager::CreateScene("Level");
    Engine::GameObject* spot = Engine::GameObject::Create("Spot", level);
    TestElement* element = PoolingExt::Pool<TestElement>(Bullet);
    // Parenting under an object of the level also moves the element into the level's scene, where
    // an unload would destroy it.
    element->GetTransform().SetParent(&spot->GetTransform(), false);
    EXPECT_EQ(element->Owner().GetScene(), level);
    // Must come before the unload: the return puts the element under its holder again and with
    // that back into the main scene.
    element->Decommission();
    EXPECT_EQ(element->Owner().GetScene(), Main);
    ASSERT_TRUE(Engine::SceneManager::UnloadScene("Level"));
    EXPECT_EQ(PoolingExt::Pool<TestElement>(Bullet), element);
}

} // namespace
