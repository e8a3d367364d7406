/*
 * Checks which lifecycle calls a component receives, in what order, and when destroyed objects
 * really go away. Probes append a tagged line to one shared log for each call, and the tests
 * compare that log after stepping the world. Most tests clear the log between stages, so that a
 * comparison covers just the action before it. Creating, enabling and destroying are tried both
 * between frames and in the middle of a pass, where the list being walked changes under the
 * walker.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Weak.h"
#include "engine/core/World.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Engine;

namespace {

std::vector<std::string> g_log;

// Records each call it gets as "tag.Method". The mask returned by Calls picks the per-frame calls;
// by default that is Update alone, which is why FixedUpdate and LateUpdate are missing from most
// expected logs. Awake, OnEnable, Start, OnDisable and OnDestroy don't depend on it.
struct Probe : Component {
    std::string Tag;
    unsigned Wanted = CallsUpdate;
    explicit Probe(std::string tag = "p", unsigned calls = CallsUpdate)
        : Tag(std::move(tag)), Wanted(calls) {}
    unsigned Calls() const override { return Wanted; }
    void Awake() override { g_log.push_back(Tag + ".Awake"); }
    void OnEnable() override { g_log.push_back(Tag + ".OnEnable"); }
    void Start() override { g_log.push_back(Tag + ".Start"); }
    void Update() override { g_log.push_back(Tag + ".Update"); }
    void FixedUpdate() override { g_log.push_back(Tag + ".FixedUpdate"); }
    void LateUpdate() override { g_log.push_back(Tag + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(Tag + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(Tag + ".OnDestroy"); }
};

class LifecycleTest : public testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        // Cleared after the reset, so that lines logged while old components are torn down don't
        // leak into the test.
        g_log.clear();
        scene = SceneManager::CreateScene("Test");
    }
    void TearDown() override { World::Reset(); }
    Scene* scene = nullptr;
};

} // namespace

TEST_F(LifecycleTest, ActiveObjectRunsTheWholeLifecycleInOrder) {
    GameObject* o = GameObject::Create("o", scene);
    // On an active object Awake and OnEnable run inside AddComponent, before it returns. Start
    // waits for the next frame, where it comes ahead of even the first FixedUpdate.
    o->AddComponent<Probe>("a", CallsUpdate | CallsFixedUpdate | CallsLateUpdate);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_log.clear();
    World::Step(0.02f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    g_log.clear();
    GameObject::Destroy(o);
    EXPECT_TRUE(o->IsDestroying());
    // A step of zero time holds no fixed step, so FixedUpdate is missing while Update and
    // LateUpdate still run.
    World::Step(0.0f); // still called this frame; freed at its end
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersCreationUntilFirstActivated) {
    GameObject* parent = GameObject::Create("parent", scene);
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", scene);
    // The child is parented under an inactive object before the probe is added, so the probe never
    // sees an active hierarchy and even Awake is held back. The child's own flag stays on, which
    // is why activating the parent is enough later.
    child->GetTransform().SetParent(&parent->GetTransform());
    child->AddComponent<Probe>("c");
    EXPECT_TRUE(g_log.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    World::Step(0.016f);
    EXPECT_TRUE(g_log.empty());

    parent->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    g_log.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"})); // no second Awake
}

TEST_F(LifecycleTest, DisabledComponentGetsNoCallsAndStartWaitsForEnable) {
    GameObject* o = GameObject::Create("o", scene);
    Probe* p = o->AddComponent<Probe>("a");
    p->SetEnabled(false);
    g_log.clear();
    World::Step(0.016f);
    EXPECT_TRUE(g_log.empty());
    p->SetEnabled(true);
    // OnEnable came from SetEnabled itself. Start was still owed, because the component was
    // disabled before its first frame, and is paid here ahead of Update.
    World::Step(0.016f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(LifecycleTest, ComponentEnabledDuringAPassIsFirstCalledInTheNext) {
    struct Spawner : Component {
        unsigned Calls() const override { return CallsUpdate; }
        bool Spawned = false;
        void Update() override {
            g_log.push_back("spawner.Update");
            // Spawns only once; otherwise each later frame would add another probe to the log.
            if (!Spawned) {
                Spawned = true;
                Owner().AddComponent<Probe>("late");
            }
        }
    };
    GameObject* o = GameObject::Create("o", scene);
    o->AddComponent<Spawner>();
    World::Step(0.016f);
    // Awake and OnEnable run inside AddComponent, so they land in the middle of the pass, but the
    // newcomer gets no Update in it.
    EXPECT_EQ(g_log, (std::vector<std::string>{"spawner.Update", "late.Awake", "late.OnEnable"}));
    g_log.clear();
    World::Step(0.016f);
    // Pending Start calls run before the whole Update pass, so the newcomer's Start precedes the
    // Update of a component registered earlier.
    EXPECT_EQ(g_log, (std::vector<std::string>{"late.Start", "spawner.Update", "late.Update"}));
}

TEST_F(LifecycleTest, WeakReferencesReadAbsentOnceFreedAndSlotsAreNotConfused) {
    GameObject* o = GameObject::Create("o", scene);
    Probe* p = o->AddComponent<Probe>();
    Weak<GameObject> wo(o);
    Weak<Probe> wp(p);
    GameObject::Destroy(o);
    EXPECT_TRUE(wo); // deferred: alive until the end of the frame
    World::Step(0.016f);
    EXPECT_FALSE(wo);
    EXPECT_FALSE(wp);
    GameObject* newcomer = GameObject::Create("n", scene); // may reuse the slot
    // Even if the newcomer took over the freed slot, the old reference must not find it, so a
    // match on the slot alone isn't enough.
    EXPECT_EQ(wo.Get(), nullptr);
    EXPECT_NE(Weak<GameObject>(newcomer).Get(), nullptr);
}

TEST_F(LifecycleTest, DestroyingAParentDisablesTheSubtreeBeforeAnyOnDestroy) {
    GameObject* parent = GameObject::Create("parent", scene);
    GameObject* child = GameObject::Create("child", scene);
    child->GetTransform().SetParent(&parent->GetTransform());
    parent->AddComponent<Probe>("p");
    child->AddComponent<Probe>("c");
    g_log.clear();
    GameObject::DestroyImmediate(parent);
    // The subtree is disabled completely, parent first, before the first OnDestroy. An OnDestroy
    // therefore never runs while another component in the subtree is still enabled.
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_TRUE(scene->RootObjects().empty());
    EXPECT_EQ(scene->ObjectCount(), 0);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    GameObject* o = GameObject::Create("o", scene);
    Probe* a = o->AddComponent<Probe>("a");
    o->AddComponent<Probe>("b");
    g_log.clear();
    GameObject::Destroy(a);
    World::Step(0.016f);
    EXPECT_EQ(o->Components().size(), 1u);
    // Destroying a component is deferred like destroying an object, so this frame's calls are
    // dropped and only the next frame is compared.
    g_log.clear();
    World::Step(0.016f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"b.Update"}));
}

TEST_F(LifecycleTest, ObjectDestroyedByAnotherMidPassIsNotCalledAfterItIsFreed) {
    GameObject* victim = GameObject::Create("victim", scene);
    struct Killer : Component {
        // A weak reference, because Update runs again after the target is gone and must then find
        // nothing.
        Weak<GameObject> Target;
        unsigned Calls() const override { return CallsUpdate; }
        void Update() override {
            if (GameObject* t = Target.Get()) {
                GameObject::DestroyImmediate(t);
            }
        }
    };
    GameObject* k = GameObject::Create("killer", scene);
    // The victim object is older, but the killer's component is added before the probe. Calls
    // follow the order of the components, so the probe is freed while its own Update is still to
    // come in the pass.
    k->AddComponent<Killer>()->Target = victim;
    victim->AddComponent<Probe>("v");
    World::Step(0.016f); // killer runs first (registered first) and frees the victim
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "v.Update"), 0);
}

TEST_F(LifecycleTest, ThrowingHookIsLoggedAndTheFrameGoesOn) {
    struct Bad : Component {
        unsigned Calls() const override { return CallsUpdate; }
        void Update() override { throw std::runtime_error("bad update"); }
    };
    GameObject* o = GameObject::Create("thing", scene);
    o->AddComponent<Bad>();
    o->AddComponent<Probe>("after");
    g_log.clear();
    World::Step(0.016f);
    // The exception is caught around the one component, so the next one on the same object still
    // gets its Update.
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "after.Update"), g_log.end());
    const auto errors = TestLog::TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix; the
    // stack text after it is left open.
    EXPECT_EQ(errors[0].rfind("Bad:: (thing) [Update] Unhandled ex:: bad update Stack: ", 0), 0u)
        << errors[0];
}

TEST_F(LifecycleTest, SubscriptionsOwnedByAComponentEndWithIt) {
    Stream<int> stream;
    int calls = 0;
    GameObject* o = GameObject::Create("o", scene);
    Probe* p = o->AddComponent<Probe>();
    // One subscription is tied to the component and one to the object. The first Publish reaches
    // both, giving 2; after the destroy neither may fire, or the count would go past 2.
    stream.Subscribe([&](int) { ++calls; }).AddTo(*p);
    stream.Subscribe([&](int) { ++calls; }).AddTo(*o);
    stream.Publish(1);
    GameObject::DestroyImmediate(o);
    stream.Publish(1);
    EXPECT_EQ(calls, 2);
}

TEST_F(LifecycleTest, ComponentLookupsOnChildrenAndParents) {
    GameObject* root = GameObject::Create("root", scene);
    GameObject* mid = GameObject::Create("mid", scene);
    GameObject* leaf = GameObject::Create("leaf", scene);
    mid->GetTransform().SetParent(&root->GetTransform());
    leaf->GetTransform().SetParent(&mid->GetTransform());
    Probe* onRoot = root->AddComponent<Probe>("r", CallsNone);
    Probe* onLeaf = leaf->AddComponent<Probe>("l", CallsNone);
    // The search begins at the object itself, so the leaf finds its own probe. The middle object
    // has none and gets the root's.
    EXPECT_EQ(leaf->GetComponentInParent<Probe>(), onLeaf);
    EXPECT_EQ(mid->GetComponentInParent<Probe>(), onRoot);
    EXPECT_EQ(mid->GetComponentInChildren<Probe>(), onLeaf);
    // Inactive objects are skipped in a search among children unless the caller passes true.
    leaf->SetActive(false);
    EXPECT_EQ(mid->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(mid->GetComponentInChildren<Probe>(true), onLeaf);
    std::vector<Probe*> all;
    root->GetComponentsInChildren(all, true);
    EXPECT_EQ(all.size(), 2u);
    EXPECT_EQ(FindObjectOfType<Probe>(), onRoot);
    EXPECT_EQ(scene->Find("root/mid/leaf"), leaf);
}

TEST_F(LifecycleTest, TogglingBeforeTheFirstFrameStillStartsOnce) {
    GameObject* o = GameObject::Create("o", scene);
    Probe* p = o->AddComponent<Probe>("a");
    // Each enabling before the first frame could queue Start again; however often it happens, one
    // Start may come out.
    for (int i = 0; i < 3; ++i) {
        p->SetEnabled(false);
        p->SetEnabled(true);
    }
    g_log.clear();
    World::Step(0.016f);
    World::Step(0.016f);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "a.Start"), 1);
}

TEST_F(LifecycleTest, ReactivatingAParentReachesEveryChildEvenWhenOneLeaves) {
    // Removes its object from the parent's child list while the parent is walking that list. With
    // "first" gone, "second" moves to index 0, and a plain index walk going on to 1 would skip it.
    struct Leaver : Component {
        void OnEnable() override {
            g_log.push_back(Name() + ".OnEnable");
            GetTransform().SetParent(nullptr); // leaves its parent in the middle of the walk
        }
    };
    GameObject* parent = GameObject::Create("parent", scene);
    const char* names[] = {"first", "second", "third"};
    for (const char* name : names) {
        GameObject* child = GameObject::Create(name, scene);
        child->GetTransform().SetParent(&parent->GetTransform());
        child->SetActive(false);
        child->SetActive(true);
    }
    // Deactivated before the components are added, so their Awake and OnEnable wait for the
    // reactivation being tested.
    parent->SetActive(false);
    parent->GetTransform().Child(0)->Owner().AddComponent<Leaver>();
    parent->GetTransform().Child(1)->Owner().AddComponent<Probe>("second");
    parent->GetTransform().Child(2)->Owner().AddComponent<Probe>("third");
    g_log.clear();
    parent->SetActive(true);
    // A count of exactly 1 rules out both a child that was skipped and one that was visited twice.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "first.OnEnable"), 1);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "second.OnEnable"), 1);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "third.OnEnable"), 1);
}
