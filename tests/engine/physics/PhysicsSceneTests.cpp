/*
 * Builds small worlds from JSON, steps them, and checks that game objects and the physics world
 * agree in both directions. A test wraps its objects with SceneText, loads them, fetches them by
 * path with Find, then advances by fixed steps or whole frames and reads transforms, body and
 * collider handles, query results or the probe components that record callbacks. Probes have to be
 * attached before the step whose events they should hear. Most edits to a transform or hierarchy
 * are checked after a fixed step, while changes to active state and box size are queried straight
 * away. The layer table outlives a single test, so tests that edit it put the collision settings
 * back.
 */
#include "engine/core/Weak.h"
#include "engine/data/AssetDatabase.h"
#include "engine/physics/ContactHandlers.h"
#include "engine/physics/PhysicsLayerSettings.h"
#include "engine/physics/SceneQueries.h"
#include "tests/engine/physics/SceneFixture.h"
#include "tests/support/TempPath.h"
#include "tests/support/TestLog.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::Physics;

namespace {

// Floor top at y = 0, 40 units wide.
constexpr const char* FloorJson = R"({"name": "Floor", "position": [0, -0.5, 0],
  "components": [{"type": "BoxCollider", "_size": [40, 1, 40]}]})";

// Takes the inside of the objects array, so several objects need commas between them. That is why
// text added after FloorJson starts with a comma.
std::string SceneText(const std::string& objects) {
    return std::string(R"({"objects": [)") + objects + "]}";
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void. A wrong path is
// therefore recorded with its name, and null still goes back to the caller.
GameObject* Find(Engine::Scene* scene, const char* path) {
    GameObject* o = scene->Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
}

// The sideways start at x = 3, z = -2 lets the test also show that gravity adds no drift on the
// other axes.
TEST_F(PhysicsSceneTest, FallingBodyFollowsGravityForOneSecond) {
    Engine::Scene* scene = TestHarness::LoadSceneJson(SceneText(R"({"name": "Ball", "position": [3, 20, -2],
        "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "_radius": 0.5}]})"));
    GameObject* ball = Find(scene, "Ball");
    TestHarness::StepSeconds(1.0f, Time::FixedDeltaTime());
    // Free fall: 20 - g/2 ≈ 15.1 (the integrator's own error is a few centimetres).
    const glm::vec3 p = ball->GetTransform().Position();
    // The exact drop is 4.905, giving 15.095. An integrator that updates velocity before position
    // would, over 50 steps of 0.02 s, fall 9.81 * 0.0004 * 1275 = 5.003, about 0.1 further, which
    // the 0.15 tolerance still admits.
    EXPECT_NEAR(p.y, 20.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(p.x, 3.0f, 1e-4f);
    EXPECT_NEAR(p.z, -2.0f, 1e-4f);
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->Velocity().y, -9.81f, 0.1f);
}

// The Rigidbody sits on the parent and the collider on its child, so this covers a collider
// finding its body further up the hierarchy. The box centre is 0.5 below the body's origin and its
// half height is 0.5, which puts the underside 1.0 below the origin.
TEST_F(PhysicsSceneTest, BodyComesToRestOnTheFloorAndChildCollidersJoinIt) {
    Engine::Scene* scene = TestHarness::LoadSceneJson(SceneText(std::string(FloorJson) + R"(,
      {"name": "Crate", "position": [0, 3, 0], "components": [{"type": "Rigidbody"}],
       "children": [{"name": "Shell", "position": [0, -0.5, 0],
                     "components": [{"type": "BoxCollider", "_size": [1, 1, 1]}]}]})"));
    GameObject* crate = Find(scene, "Crate");
    auto* shell = Find(scene, "Crate/Shell")->GetComponent<BoxCollider>();
    TestHarness::StepSeconds(3.0f, Time::FixedDeltaTime());
    // Comparing handles shows that the child's shape belongs to the parent's body. A shape
    // registered as static would return a different handle and leave the crate without anything to
    // land on.
    EXPECT_EQ(PhysWorld().ColliderBody(shell->Handle()), crate->GetComponent<Rigidbody>()->Handle());
    // The child box rests on the floor, so the body's origin sits one unit up.
    EXPECT_NEAR(crate->GetTransform().Position().y, 1.0f, 0.05f);
}

// A kinematic body takes its motion from the transform, so the transform is moved first and the
// step then carries the body to it. The paddle covers 100 * 0.05 = 5 units, from x = -3 to x = 2.
TEST_F(PhysicsSceneTest, KinematicBodyFollowsItsTransformAndPushes) {
    Engine::Scene* scene = TestHarness::LoadSceneJson(SceneText(std::string(FloorJson) + R"(,
      {"name": "Paddle", "position": [-3, 0.5, 0],
       "components": [{"type": "Rigidbody", "_isKinematic": true}, {"type": "BoxCollider"}]},
      {"name": "Crate", "position": [0, 0.5, 0],
       "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]})"));
    GameObject* paddle = Find(scene, "Paddle");
    GameObject* crate = Find(scene, "Crate");
    for (int i = 0; i < 100; ++i) {
        paddle->GetTransform().Translate({0.05f, 0, 0});
        FixedSteps(1);
        const Pose pose = PhysWorld().BodyPose(paddle->GetComponent<Rigidbody>()->Handle());
        // Checked after each step rather than at the end, so a body that lags by a step and
        // catches up later is still caught. ASSERT stops at the first mismatch and prints the step
        // index.
        ASSERT_NEAR(glm::distance(pose.Position, paddle->GetTransform().Position()), 0.0f, 1e-4f) << i;
    }
    // The paddle ended at x = 2 and shoved the crate ahead of it.
    EXPECT_NEAR(paddle->GetTransform().Position().x, 2.0f, 1e-3f);
    // The paddle's front face ends at 2 + 0.5 = 2.5. The crate is also half a unit deep on that
    // side, so a crate that was really pushed has its centre near 3 or beyond, while one that was
    // passed through stays near 0.
    EXPECT_GT(crate->GetTransform().Position().x, 2.5f);
}

// MovePosition and MoveRotation store a target that the next fixed step carries out. The door
// checks this for a kinematic body and the ball for a dynamic one, with gravity off so that
// nothing else moves the ball.
TEST_F(PhysicsSceneTest, MovePositionAndRotationReachTheTargetByTheEndOfTheStep) {
    Engine::Scene* scene = TestHarness::LoadSceneJson(SceneText(R"(
      {"name": "Door", "components": [{"type": "Rigidbody", "_isKinematic": true}, {"type": "BoxCollider"}]},
      {"name": "Ball", "position": [0, 3, 0], "components": [{"type": "Rigidbody", "_useGravity": false}, {"type": "SphereCollider"}]})"));
    auto* door = Find(scene, "Door")->GetComponent<Rigidbody>();
    auto* ball = Find(scene, "Ball")->GetComponent<Rigidbody>();
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    door->MovePosition({1, 0, 0});
    door->MoveRotation(turned);
    // Exact equality is fine here because the transform has not been written since loading. A
    // difference would mean the move was applied at the call instead of in the step.
    EXPECT_EQ(door->GetTransform().Position(), glm::vec3(0)); // not before the step
    FixedSteps(1);
    EXPECT_NEAR(glm::distance(door->GetTransform().Position(), glm::vec3(1, 0, 0)), 0.0f, 1e-4f);
    // A quaternion and its negation describe the same rotation, so the dot product may be 1 or -1
    // when the door has reached its target. The absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(door->GetTransform().Rotation(), turned)), 1.0f, 1e-4f);
    // Dynamic: a teleport before the next step.
    ball->MovePosition({-4, 3, 0});
    FixedSteps(1);
    EXPECT_NEAR(glm::distance(ball->GetTransform().Position(), glm::vec3(-4, 3, 0)), 0.0f, 1e-4f);
    // The ball jumped 4 units in one step. Had the move been turned into velocity, that would show
    // up here as a large speed, and the ball would keep drifting in later steps.
    EXPECT_NEAR(glm::length(ball->Velocity()), 0.0f, 1e-4f);
}

// Covers the direction from transform to physics for a body the simulation normally moves. The
// write must win over the simulated pose instead of being overwritten by it at the next step.
TEST_F(PhysicsSceneTest, MovingADynamicBodysTransformTeleportsIt) {
    Engine::Scene* scene = TestHarness::LoadSceneJson(SceneText(R"({"name": "Ball",
        "components": [{"type": "Rigidbody", "_useGravity": false}, {"type": "SphereCollider"}]})"));
    GameObject* ball = Find(scene, "Ball");
    // One step before the move gives the body a simulated pose at the origin, so the following
    // write is a real change to an existing body and not part of its creation.
    FixedSteps(1);
    ball->GetTransform().SetPosition({5, 5, 5});
    FixedSteps(1);
    EXPECT_NEAR(glm::distance(ball->GetTransform().Position(), glm::vec3(5)), 0.0f, 1e-4f);
    ColliderHit hit;
    // The transform alone could be right while the collider stayed behind. The ray runs from y =
    // 20 down to y = -10 through the new place, so a hit proves the shape moved as well.
    ASSERT_TRUE(Raycast({5, 20, 5}, {0, -1, 0}, 30.0f, hit));
    EXPECT_EQ(hit.HitCollider, ball->GetComponent<SphereCollider>());
}

// Two otherwise equal children differ in SetFollowsParent. The carried one takes on the root's
// movement, while the free one keeps its world position even though its transform hangs under the
// same root.
TEST_F(PhysicsSceneTest, AParentsMoveCarriesADynamicChildOnlyWhenItFollowsItsParent) {
    Engine::Scene* scene = TestHarness::LoadSceneJson(SceneText(R"({"name": "Root", "children": [
        {"name": "Carried", "components": [{"type": "Rigidbody", "_useGravity": false}, {"type": "SphereCollider"}]},
        {"name": "Free", "position": [0, 0, 4],
         "components": [{"type": "Rigidbody", "_useGravity": false}, {"type": "SphereCollider"}]}]})"));
    GameObject* root = Find(scene, "Root");
    auto* carried = Find(scene, "Root/Carried")->GetComponent<Rigidbody>();
    auto* free = Find(scene, "Root/Free")->GetComponent<Rigidbody>();
    free->SetFollowsParent(false);
    FixedSteps(1);

    // The root walks a metre in small steps: the free body stays where physics has it.
    for (int i = 1; i <= 10; ++i) {
        // The position is computed from the index instead of being added up, so rounding does not
        // accumulate and the root finishes at 0.1 * 10 = 1. Small moves with a step after each
        // would also reveal a slight pull on the free body that builds up.
        root->GetTransform().SetPosition({0.1f * static_cast<float>(i), 0, 0});
        FixedSteps(1);
    }
    EXPECT_NEAR(glm::distance(carried->Position(), glm::vec3(1, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(free->Position(), glm::vec3(0, 0, 4)), 0.0f, 1e-4f);
    // The body's position and the transform's are checked separately. The transform has to be
    // written back in world space, or it would show the root's offset and read (1, 0, 4).
    EXPECT_NEAR(glm::distance(free->GetTransform().Position(), glm::vec3(0, 0, 4)), 0.0f, 1e-4f);

    // Its own transform still teleports it, under the moved parent too.
    free->GetTransform().SetPosition({3, 0, 4});
    FixedSteps(1);
    EXPECT_NEAR(glm::distance(free->Position(), glm::vec3(3, 0, 4)), 0.0f, 1e-4f);
    root->GetTransform().SetPosition({0, 0, 0});
    // The root moves back and the child gets a new local position before the same step. With the
    // root at the origin, local (0, 2, 0) is also world (0, 2, 0), so the child's own write must
    // be honoured even when the parent changed too.
    free->GetTransform().SetLocalPosition({0, 2, 0});
    FixedSteps(1);
    EXPECT_NEAR(glm::distance(free->Position(), glm::vec3(0, 2, 0)), 0.0f, 1e-4f);
}

// Counts entries and exits seen by its object.
struct TriggerProbe : Component, ITriggerHandler {
    // Weak references let the list outlive the colliders it names, and Get is compared with the
    // live component when the test reads it.
    std::vector<Weak<Collider>> Entered;
    int Exits = 0;
    void OnTriggerEnter(Collider& other) override { Entered.emplace_back(&other); }
    void OnTriggerExit(Collider&) override { ++Exits; }
};

// Keeps the normal and collider of the latest entry. They describe a particular contact only as
// long as Count is 1, which is why the test checks the count first.
struct CollisionProbe : Component, ICollisionHandler {
    int Count = 0;
    glm::vec3 Normal{0.0f};
    Weak<Collider> Other;
    void OnCollisionEnter(const Collision& c) override {
        ++Count;
        Normal = c.Normal;
        Other.Reset(c.Other);
    }
};

// The zone spans y = 4.5 to 5.5 and the ball has radius 0.25, so it enters after falling about
// 2.25. Two seconds of free fall cover nearly 20 units, which takes it well out below and yields
// one entry and one exit for each side.
TEST_F(PhysicsSceneTest, TriggerEntryAndExitReachBothObjectsOnce) {
    Engine::Scene* scene = TestHarness::LoadSceneJson(SceneText(R"(
      {"name": "Zone", "position": [0, 5, 0], "components": [{"type": "BoxCollider", "_isTrigger": true, "_size": [4, 1, 4]}]},
      {"name": "Ball", "position": [0, 8, 0], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "_radius": 0.25}]})"));
    GameObject* zone = Find(scene, "Zone");
    GameObject* ball = Find(scene, "Ball");
    // Both objects get a probe because an event is delivered to the two sides separately, and each
    // must be told of the other's collider, not its own.
    auto* zoneProbe = zone->AddComponent<TriggerProbe>();
    auto* ballProbe = ball->AddComponent<TriggerProbe>();
    TestHarness::StepSeconds(2.0f, Time::FixedDeltaTime());
    ASSERT_EQ(zoneProbe->Entered.size(), 1u);
    EXPECT_EQ(zoneProbe->Entered[0].Get(), ball->GetComponent<SphereCollider>());
    ASSERT_EQ(ballProbe->Entered.size(), 1u);
    EXPECT_EQ(ballProbe->Entered[0].Get(), zone->GetComponent<BoxCollider>());
    EXPECT_EQ(zoneProbe->Exits, 1); // it fell through
    EXPECT_EQ(ballProbe->Exits, 1);
}

TEST_F(PhysicsSceneTest, CollisionEntryIsReportedOnceWithTheNormalTowardsTheReceiver) {
    Engine::Scene* scene = TestHarness::LoadSceneJson(SceneText(std::string(FloorJson) + R"(,
      {"name": "Ball", "position": [0, 2, 0], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]})"));
    auto* probe = Find(scene, "Ball")->AddComponent<CollisionProbe>();
    auto* floorProbe = Find(scene, "Floor")->AddComponent<CollisionProbe>();
    TestHarness::StepSeconds(2.0f, Time::FixedDeltaTime());
    // The ball stays in contact for the rest of the two seconds, so a count of 1 also shows that
    // lasting contact is not reported as a new entry at each step.
    EXPECT_EQ(probe->Count, 1);
    EXPECT_EQ(probe->Other.Get(), Find(scene, "Floor")->GetComponent<BoxCollider>());
    EXPECT_GT(probe->Normal.y, 0.9f); // from the floor up to the ball
    EXPECT_EQ(floorProbe->Count, 1);
    // The same contact is seen from the other side, so the normal is flipped: it points down into
    // the floor, which is the receiver here.
    EXPECT_LT(floorProbe->Normal.y, -0.9f);
}

// A kill zone: destroys whatever enters, at once or deferred.
struct KillZone : Component, ITriggerHandler {
    // Selects how the victim dies. An immediate destroy takes effect while further events of the
    // same step are still waiting, whereas a deferred one leaves the object alive until the frame
    // ends.
    bool Immediate = true;
    int Kills = 0;
    void OnTriggerEnter(Collider& other) override {
        ++Kills;
        if (Immediate) {
            GameObject::DestroyImmediate(&other.Owner());
        } else {
            GameObject::Destroy(&other.Owner());
        }
    }
};

TEST_F(PhysicsSceneTest, HandlersMayDestroyObjectsDuringDelivery) {
    for (const bool immediate : {true, false}) {
        SCOPED_TRACE(immediate ? "immediate" : "deferred");
        // The loop body runs twice in one test, and the second round would otherwise find the
        // first round's zones still in the world and miscount both kills and colliders.
        TestHarness::ResetWorld();
        // Three balls enter in the same step; the first two zones both see each of them.
        Engine::Scene* scene = TestHarness::LoadSceneJson(SceneText(R"(
          {"name": "Zone", "position": [0, 5, 0], "components": [{"type": "BoxCollider", "_isTrigger": true, "_size": [10, 1, 10]}]},
          {"name": "Zone2", "position": [0, 5, 0], "components": [{"type": "BoxCollider", "_isTrigger": true, "_size": [10, 1, 10]}]},
          {"name": "A", "position": [-2, 6, 0], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "_radius": 0.3}]},
          {"name": "B", "position": [0, 6, 0], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "_radius": 0.3}]},
          {"name": "C", "position": [2, 6, 0], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "_radius": 0.3}]})"));
        auto* zone = Find(scene, "Zone")->AddComponent<KillZone>();
        auto* zone2 = Find(scene, "Zone2")->AddComponent<KillZone>();
        zone->Immediate = zone2->Immediate = immediate;
        // The balls' own handlers die with them mid-delivery.
        for (const char* name : {"A", "B", "C"}) {
            // These probes sit on the objects being destroyed, so an event for a ball's own
            // handler can come due after a zone has already removed that ball. Delivery has to
            // cope with the receiver being gone.
            Find(scene, name)->AddComponent<TriggerProbe>();
        }
        TestHarness::StepSeconds(1.0f, Time::FixedDeltaTime());
        // With an immediate destroy, the zone that hears of a ball first removes it and the other
        // zone hears nothing, so 3 balls give 3 kills. Deferred, each ball is still alive for both
        // zones, giving 3 * 2 = 6.
        EXPECT_EQ(zone->Kills + zone2->Kills, immediate ? 3 : 6);
        EXPECT_EQ(PhysWorld().BodyCount(), 0);
        // The two zones are what remains. A higher count would mean that a destroyed ball left its
        // shape in the physics world.
        EXPECT_EQ(PhysWorld().ColliderCount(), 2);
    }
}

// Records every exit its object hears, checking at the call that the collider named is still there.
struct ExitProbe : Component, ITriggerHandler {
    // Points to a list owned by the test, so that all probes write into one log. It must be set
    // before the first exit, because the handler uses it without a null check.
    std::vector<std::string>* Log = nullptr;
    std::function<void(Collider&)> OnExit;
    void OnTriggerEnter(Collider&) override {}
    void OnTriggerExit(Collider& other) override {
        // Both the collider and its owner are looked up by id, and the owner's name is read only
        // if both are alive. Otherwise a fixed text goes into the log, which then fails the
        // comparison with the expected lines.
        const bool alive = Object::IsAlive(other.Id()) && Object::IsAlive(other.Owner().Id());
        Log->push_back(Name() + " left " +
                       (alive ? other.Owner().Name() : std::string("a destroyed collider")));
        // Runs after the line has been logged, so the exit is on record even when the hook
        // destroys objects.
        if (OnExit) {
            OnExit(other);
        }
    }
};

// However a collider inside a trigger goes away, no exit names it: not at once, not in a later step,
// not when its slot is reused, not when it dies in the handler of another exit of the same step.
TEST_F(PhysicsSceneTest, NoTriggerExitNamesADestroyedCollider) {
    struct Case {
        const char* Name;
        std::function<void(Engine::Scene&)> Remove;
        // Names are those of the objects that get moved, not of their colliders. The list is empty
        // when the zone itself is removed, since nothing can then leave it.
        std::vector<std::string> Left; // objects that still leave the zone at the end
    };
    auto object = [](Engine::Scene& scene, const char* path) { return scene.Find(path); };
    const std::vector<Case> cases = {
        {"ball destroyed at once",
         [&](Engine::Scene& s) { GameObject::DestroyImmediate(object(s, "A")); },
         {"B", "Carrier"}},
        {"ball destroyed at the end of the frame",
         [&](Engine::Scene& s) { GameObject::Destroy(object(s, "A")); },
         {"B", "Carrier"}},
        {"collider component destroyed",
         [&](Engine::Scene& s) {
             // Destroys just the component. The object, its body and its probe live on and are
             // moved later, so this case also shows that A without a collider reports no exit.
             GameObject::DestroyImmediate(object(s, "A")->GetComponent<SphereCollider>());
         },
         {"B", "Carrier"}},
        {"body holding a child collider destroyed",
         [&](Engine::Scene& s) { GameObject::DestroyImmediate(object(s, "Carrier")); },
         {"A", "B"}},
        {"ball destroyed and another made in its place",
         [&](Engine::Scene& s) {
             GameObject::DestroyImmediate(object(s, "A"));
             // Made right after the destroy so that the new collider can take over the freed slot.
             // It sits at x = 30, outside the zone, so an overlap remembered by slot alone would
             // look like Fresh leaving. Being kinematic keeps it from falling.
             GameObject* fresh = GameObject::Create("Fresh", &s);
             fresh->GetTransform().SetPosition({30, 5, 0});
             fresh->AddComponent<Rigidbody>()->SetKinematic(true);
             fresh->AddComponent<SphereCollider>();
         },
         {"B", "Carrier"}},
        {"zone destroyed", [&](Engine::Scene& s) { GameObject::DestroyImmediate(object(s, "Zone")); }, {}},
    };
    // Each case gets a fresh world holding three kinematic bodies inside the zone. They do not
    // fall, so an exit can come only from the removal or from the deliberate move at the end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TestHarness::ResetWorld();
        Engine::Scene* scene = TestHarness::LoadSceneJson(SceneText(R"(
          {"name": "Zone", "position": [0, 5, 0], "components": [{"type": "BoxCollider", "_isTrigger": true, "_size": [10, 4, 10]}]},
          {"name": "A", "position": [-2, 5, 0], "components": [{"type": "Rigidbody", "_isKinematic": true}, {"type": "SphereCollider", "_radius": 0.3}]},
          {"name": "B", "position": [2, 5, 0], "components": [{"type": "Rigidbody", "_isKinematic": true}, {"type": "SphereCollider", "_radius": 0.3}]},
          {"name": "Carrier", "position": [0, 5, 2], "components": [{"type": "Rigidbody", "_isKinematic": true}],
           "children": [{"name": "Part", "components": [{"type": "SphereCollider", "_radius": 0.3}]}]})"));
        std::vector<std::string> log;
        for (const char* path : {"Zone", "A", "B", "Carrier"}) {
            Find(scene, path)->AddComponent<ExitProbe>()->Log = &log;
        }
        FixedSteps(2);
        // Two steps let the overlaps register. Entries are not logged, so any line here would be
        // an exit reported before anything had been removed or moved.
        ASSERT_TRUE(log.empty());

        c.Remove(*scene);
        FixedSteps(3);
        // The fixed steps before this frame cover the time when a deferred destroy is still
        // pending, and those after it cover the time when the object is gone. No exit may appear
        // in either stretch.
        TestHarness::Step(1); // deferred destroys done
        FixedSteps(3);
        EXPECT_EQ(log, std::vector<std::string>{});

        // What is left leaves for real, and only that is reported, from both sides.
        for (const char* path : {"A", "B", "Carrier"}) {
            // Uses the scene's own lookup rather than the Find helper, because a case may have
            // destroyed the object and the helper would record a failure for it.
            if (GameObject* o = scene->Find(path)) {
                o->GetTransform().SetPosition({-30, 5, 0});
            }
        }
        FixedSteps(2);
        std::vector<std::string> expected;
        for (const std::string& name : c.Left) {
            // The zone's probe logs the owner of the collider that left, which for Carrier is its
            // child Part. Carrier's own probe logs under Carrier, so this pair reads "Zone left
            // Part" and "Carrier left Zone".
            expected.push_back("Zone left " + (name == "Carrier" ? std::string("Part") : name));
            expected.push_back(name + " left Zone");
        }
        // The order in which exits are delivered is not part of what is checked, so both lists are
        // sorted before they are compared.
        std::sort(expected.begin(), expected.end());
        std::sort(log.begin(), log.end());
        EXPECT_EQ(log, expected);
    }
}

// Two colliders leave in the same step; the first exit's handler destroys the other one, whose
// own exit must then not be delivered.
TEST_F(PhysicsSceneTest, AnExitHandlerThatDestroysTheNextLeaverSilencesItsExit) {
    Engine::Scene* scene = TestHarness::LoadSceneJson(SceneText(R"(
      {"name": "Zone", "position": [0, 5, 0], "components": [{"type": "BoxCollider", "_isTrigger": true, "_size": [10, 4, 10]}]},
      {"name": "A", "position": [-2, 5, 0], "components": [{"type": "Rigidbody", "_isKinematic": true}, {"type": "SphereCollider", "_radius": 0.3}]},
      {"name": "B", "position": [2, 5, 0], "components": [{"type": "Rigidbody", "_isKinematic": true}, {"type": "SphereCollider", "_radius": 0.3}]})"));
    std::vector<std::string> log;
    auto* zone = Find(scene, "Zone")->AddComponent<ExitProbe>();
    zone->Log = &log;
    // Whichever ball the zone hears about first, the hook destroys the other one, so the test does
    // not depend on delivery order.
    zone->OnExit = [&](Collider& leaving) {
        const char* other = leaving.Owner().Name() == "A" ? "B" : "A";
        GameObject::DestroyImmediate(scene->Find(other));
    };
    for (const char* path : {"A", "B"}) {
        Find(scene, path)->AddComponent<ExitProbe>()->Log = &log;
    }
    FixedSteps(2);
    Find(scene, "A")->GetTransform().SetPosition({-30, 5, 0});
    // Both balls are moved before the next step so that their exits fall into the same step. If
    // they left in separate steps, the second destroy would not interrupt a pending delivery.
    Find(scene, "B")->GetTransform().SetPosition({30, 5, 0});
    FixedSteps(3);
    ASSERT_EQ(log.size(), 2u) << "one leaver, heard from both sides";
    // Works out which ball is left from the scene, since either may be the one reported first. The
    // expected lines are written in sorted order, where the ball's name comes before "Zone".
    const std::string survivor = scene->Find("A") != nullptr ? "A" : "B";
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{survivor + " left Zone", "Zone left " + survivor}));
}

// Follows one box collider through a body, a second body, no body, inactive and destroyed. The
// component stays the same throughout, so its handle can be asked after each change which body it
// belongs to.
TEST_F(PhysicsSceneTest, ReparentingDeactivatingAndDestroyingKeepTheWorldInSync) {
    Engine::Scene* scene = TestHarness::LoadSceneJson(SceneText(R"(
      {"name": "Body", "position": [0, 0, 0], "components": [{"type": "Rigidbody", "_useGravity": false}],
       "children": [{"name": "Part", "position": [2, 0, 0], "components": [{"type": "BoxCollider"}]}]},
      {"name": "Other", "position": [0, 0, 10], "components": [{"type": "Rigidbody", "_isKinematic": true}]})"));
    GameObject* body = Find(scene, "Body");
    GameObject* part = Find(scene, "Body/Part");
    GameObject* other = Find(scene, "Other");
    auto* box = part->GetComponent<BoxCollider>();
    FixedSteps(1);
    ASSERT_EQ(PhysWorld().ColliderBody(box->Handle()), body->GetComponent<Rigidbody>()->Handle());

    // Onto another body, then loose (static), each seen by a ray at the part's place.
    part->GetTransform().SetParent(&other->GetTransform());
    FixedSteps(1);
    EXPECT_EQ(PhysWorld().ColliderBody(box->Handle()), other->GetComponent<Rigidbody>()->Handle());
    part->GetTransform().SetParent(nullptr);
    part->GetTransform().SetPosition({7, 0, 0});
    FixedSteps(1);
    // A collider without a body above it is static, and a none handle stands for that. The ray
    // then confirms it is still in the world at its new place.
    EXPECT_TRUE(PhysWorld().ColliderBody(box->Handle()).IsNone());
    ColliderHit hit;
    EXPECT_TRUE(Raycast({7, 10, 0}, {0, -1, 0}, 20.0f, hit));
    EXPECT_EQ(hit.HitCollider, box);

    // Deactivated: out of queries and out of the simulation; back when reactivated.
    part->SetActive(false);
    // There is no fixed step between the change and the ray, so deactivation must reach the
    // physics world at the call. The same holds for reactivation below.
    EXPECT_FALSE(Raycast({7, 10, 0}, {0, -1, 0}, 20.0f, hit));
    body->SetActive(false);
    EXPECT_FALSE(PhysWorld().IsBodyEnabled(body->GetComponent<Rigidbody>()->Handle()));
    // The part has no parent by now, so the inactive body does not hold it back and it becomes
    // hittable again on its own.
    part->SetActive(true);
    EXPECT_TRUE(Raycast({7, 10, 0}, {0, -1, 0}, 20.0f, hit));

    // Destroying leaves nothing behind; so does a world reset.
    GameObject::DestroyImmediate(part);
    GameObject::Destroy(other);
    TestHarness::Step(1);
    EXPECT_EQ(PhysWorld().ColliderCount(), 0);
    // The one left is Body, which is inactive but still registered: disabling keeps a body in the
    // count and only destroying removes it.
    EXPECT_EQ(PhysWorld().BodyCount(), 1);
    TestHarness::ResetWorld();
    EXPECT_EQ(PhysWorld().BodyCount(), 0);
    // The fresh world steps again.
    scene = TestHarness::LoadSceneJson(SceneText(R"({"name": "Ball", "position": [0, 10, 0],
        "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]})"));
    FixedSteps(10);
    EXPECT_LT(Find(scene, "Ball")->GetTransform().Position().y, 10.0f);
}

TEST_F(PhysicsSceneTest, ChangingTheLayerAndShapeIsPushed) {
    Engine::Scene* scene = TestHarness::LoadSceneJson(
        SceneText(R"({"name": "Box", "components": [{"type": "BoxCollider", "_size": [1, 1, 1]}]})"));
    GameObject* o = Find(scene, "Box");
    auto* box = o->GetComponent<BoxCollider>();
    ColliderHit hit;
    // The box first reaches x = 0.5, so a ray at 1.5 misses. With a width of 4 it reaches x = 2
    // and the same ray hits, without a step in between.
    EXPECT_FALSE(Raycast({1.5f, 10, 0}, {0, -1, 0}, 20.0f, hit));
    box->SetSize({4, 1, 1});
    EXPECT_TRUE(Raycast({1.5f, 10, 0}, {0, -1, 0}, 20.0f, hit));
    o->SetLayer(7);
    FixedSteps(1);
    EXPECT_FALSE(Raycast({1.5f, 10, 0}, {0, -1, 0}, 20.0f, hit, MaskOf(0)));
    EXPECT_TRUE(Raycast({1.5f, 10, 0}, {0, -1, 0}, 20.0f, hit, MaskOf(7)));
    o->GetTransform().SetLocalScale({1, 1, 3});
    FixedSteps(1);
    // Scaling z by 3 stretches the half depth from 0.5 to 1.5, so a ray at z = 1.4 hits only if
    // the transform's scale reached the shape.
    EXPECT_TRUE(Raycast({0, 10, 1.4f}, {0, -1, 0}, 20.0f, hit));
}

TEST_F(PhysicsSceneTest, BadShapeDataIsReportedOnceNamingTheObject) {
    TestHarness::LoadSceneJson(
        SceneText(R"({"name": "Broken", "components": [{"type": "SphereCollider", "_radius": -1}]})"));
    // Several steps are run because the invalid shape stays invalid. Reporting it again at each
    // step would push the error count above 2.
    FixedSteps(5);
    const auto errors = TestLog::TakeErrors();
    ASSERT_EQ(errors.size(), 2u); // the world's reason, then which object
    EXPECT_NE(errors[1].find("Broken"), std::string::npos) << errors[1];
}

// The objects stand in a row along -z at 2, 4, 6 and 8 units, with a trigger in second place. What
// a query returns therefore shows which of them its mask, trigger setting and length let through.
TEST_F(PhysicsSceneTest, QueriesReturnComponentsAndRespectMasksAndTriggers) {
    Engine::Scene* scene = TestHarness::LoadSceneJson(SceneText(R"(
      {"name": "Near", "layer": 3, "position": [0, 0, -2], "components": [{"type": "BoxCollider"}]},
      {"name": "Zone", "layer": 3, "position": [0, 0, -4], "components": [{"type": "BoxCollider", "_isTrigger": true}]},
      {"name": "Far", "layer": 5, "position": [0, 0, -6], "components": [{"type": "BoxCollider"}]},
      {"name": "Crate", "layer": 5, "position": [0, 0, -8], "components": [{"type": "Rigidbody", "_isKinematic": true}],
       "children": [{"name": "Lid", "components": [{"type": "SphereCollider"}]}]})"));
    auto* nearBox = Find(scene, "Near")->GetComponent<BoxCollider>();
    auto* farBox = Find(scene, "Far")->GetComponent<BoxCollider>();
    auto* lid = Find(scene, "Crate/Lid")->GetComponent<SphereCollider>();
    const glm::vec3 forward{0, 0, -1};

    ColliderHit hit;
    ASSERT_TRUE(Raycast({0, 0, 0}, forward, 50.0f, hit));
    EXPECT_EQ(hit.HitCollider, nearBox);
    // The ray starts at the origin and meets the front face of Near at z = -1.5, half a unit
    // before its centre.
    EXPECT_NEAR(hit.Distance, 1.5f, 1e-3f);
    EXPECT_EQ(&FindObject(hit), &nearBox->Owner());
    ASSERT_TRUE(Raycast({0, 0, 0}, forward, 50.0f, hit, MaskOf(5)));
    EXPECT_EQ(hit.HitCollider, farBox);
    EXPECT_EQ(hit.Body, nullptr);
    ASSERT_TRUE(Raycast({0, 0, -3}, forward, 50.0f, hit, MaskOf(3), TriggerQuery::Collide));
    EXPECT_EQ(&FindObject(hit), Find(scene, "Zone"));
    // The length of 1.0 ends short of the nearest face at 1.5, so range is respected even though
    // the direction is right.
    EXPECT_FALSE(Raycast({0, 0, 0}, forward, 1.0f, hit));

    std::array<ColliderHit, 8> hits{};
    // Near, Far and Lid make three, as the trigger is skipped by default. The checks on the first
    // and last entries rely on the hits being ordered from nearest to farthest.
    ASSERT_EQ(RaycastAll({0, 0, 0}, forward, 50.0f, hits), 3);
    EXPECT_EQ(hits[0].HitCollider, nearBox);
    EXPECT_EQ(hits[2].HitCollider, lid);
    // The collider sits on the child and the body on its parent, so the hit names both: Lid as the
    // collider and Crate's Rigidbody as the body.
    EXPECT_EQ(hits[2].Body, Find(scene, "Crate")->GetComponent<Rigidbody>());
    // Three colliders match but the buffer holds two, so the returned count is what was written
    // and not the total.
    EXPECT_EQ(RaycastAll({0, 0, 0}, forward, 50.0f, std::span(hits).first(2)), 2);
    // From A to B only: the crate lies beyond B.
    EXPECT_EQ(LinecastNonAlloc({0, 0, 0}, {0, 0, -7}, hits, MaskOf(5)), 1);
    EXPECT_EQ(hits[0].HitCollider, farBox);

    ASSERT_TRUE(SphereCast({0, 3, -6}, 0.4f, {0, -1, 0}, 10.0f, hit));
    EXPECT_EQ(hit.HitCollider, farBox);

    std::array<Collider*, 4> found{};
    // The box reaches into the zone (a trigger, ignored) and the far box.
    EXPECT_EQ(OverlapBox({0, 0, -5}, {0.5f, 0.5f, 1.2f}, glm::quat(1, 0, 0, 0), found), 1);
    EXPECT_EQ(found[0], farBox);
    EXPECT_EQ(OverlapBox({0, 0, -5}, {0.5f, 0.5f, 1.2f}, glm::quat(1, 0, 0, 0), found, MaskOf(3)), 0);
    EXPECT_EQ(OverlapBox({0, 0, -5}, {0.5f, 0.5f, 1.2f}, glm::quat(1, 0, 0, 0), found, MaskOf(3),
                         TriggerQuery::Collide),
              1);
    EXPECT_EQ(found[0], Find(scene, "Zone")->GetComponent<BoxCollider>());
}

// The floor has no layer in its JSON and counts as layer 0, so the pair 0 and 9 decides whether
// the ghost lands. Colliding, it would rest near y = 0.5, while a second of free fall from 2 takes
// it to about -2.9.
TEST_F(PhysicsSceneTest, CollisionMatrixFromLayersKeepsBodiesApart) {
    PhysicsScene::Layers().SetName(9, "Ghost");
    PhysicsScene::Layers().SetCollides(0, 9, false);
    Engine::Scene* scene = TestHarness::LoadSceneJson(SceneText(std::string(FloorJson) + R"(,
      {"name": "Ghost", "layer": 9, "position": [0, 2, 0], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]})"));
    TestHarness::StepSeconds(1.0f, Time::FixedDeltaTime());
    EXPECT_LT(Find(scene, "Ghost")->GetTransform().Position().y, -1.0f);
    // Set back by hand because the table is shared with later tests, which would otherwise find
    // this pair switched off.
    PhysicsScene::Layers().SetCollides(0, 9, true);
}

// Writes two settings files into a temporary asset root. The first holds one valid and one unknown
// layer pair and the second has too many names, to show that applying reports a problem and still
// uses the rest.
TEST_F(PhysicsSceneTest, LayerSettingsAssetNamesLayersAndSetsTheMatrix) {
    const std::filesystem::path root = Testing::ProcessTempPath("physcomp_layer_settings");
    std::filesystem::create_directories(root / "settings");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before the database loads it.
    std::ofstream(root / "settings" / "Layers.json") << R"({"type": "PhysicsLayerSettings",
        "_layerNames": ["Default", "", "Ground", "", "", "", "", "", "Enemies"],
        "_ignoredPairs": [{"_layerA": "Enemies", "_layerB": "Enemies"}, {"_layerA": "Enemies", "_layerB": "Nope"}]})";
    std::string names;
    // Produces 33 names, L0 to L32, for a table whose last layer is 31, so there is exactly one
    // too many. The first name gets no leading comma, which keeps the array valid JSON.
    for (int i = 0; i < 33; ++i) {
        names += (i == 0 ? "\"L" : ", \"L") + std::to_string(i) + "\"";
    }
    std::ofstream(root / "settings" / "TooMany.json")
        << R"({"type": "PhysicsLayerSettings", "_layerNames": [)" + names + "]}";
    const CollisionLayers saved = PhysicsScene::Layers();
    Engine::Data::AssetDatabase::SetRoot(root.string());
    const auto loaded = Engine::Data::AssetDatabase::Load<PhysicsLayerSettings>("settings/Layers.json");
    ASSERT_TRUE(loaded) << loaded.Error();
    const PhysicsLayerSettings* settings = loaded.Value();
    PhysicsScene::Layers().SetCollides(2, 3, false); // applying starts from a full matrix
    // Returns false because "Nope" is not a layer name, yet the checks below find the names and
    // the other pair applied. A false result thus means that part of the asset was skipped, not
    // that nothing changed.
    EXPECT_FALSE(settings->Apply(PhysicsScene::Layers()));
    const auto errors = TestLog::TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Nope"), std::string::npos);
    // A name's place in the list is its layer number, and empty entries still take up a number.
    // "Enemies" is the ninth entry and so becomes layer 8.
    EXPECT_EQ(PhysicsScene::Layers().LayerOf("Enemies"), 8);
    EXPECT_EQ(PhysicsScene::Layers().Name(2), "Ground");
    EXPECT_FALSE(PhysicsScene::Layers().Collides(8, 8));
    EXPECT_TRUE(PhysicsScene::Layers().Collides(2, 3));
    EXPECT_TRUE(PhysicsScene::Layers().Collides(8, 0));

    const auto loadedTooMany =
        Engine::Data::AssetDatabase::Load<PhysicsLayerSettings>("settings/TooMany.json");
    ASSERT_TRUE(loadedTooMany) << loadedTooMany.Error();
    const PhysicsLayerSettings* tooMany = loadedTooMany.Value();
    EXPECT_FALSE(tooMany->Apply(PhysicsScene::Layers()));
    EXPECT_EQ(TestLog::TakeErrors().size(), 1u);
    // The last name that fits is still applied; only the surplus one causes the error.
    EXPECT_EQ(PhysicsScene::Layers().Name(31), "L31");

    PhysicsScene::Layers() = saved; // the layers are process-wide
    std::filesystem::remove_all(root);
}

TEST_F(PhysicsSceneTest, ForcesAndConstraints) {
    Engine::Scene* scene = TestHarness::LoadSceneJson(SceneText(R"(
      {"name": "Puck", "components": [{"type": "Rigidbody", "_useGravity": false, "_mass": 2,
                                         "_constraints": 14}, {"type": "SphereCollider"}]})"));
    auto* puck = Find(scene, "Puck")->GetComponent<Rigidbody>();
    // An impulse changes velocity by impulse over mass, here 4 / 2 = 2 units/s. Without the
    // constraints, the 21 steps below would carry the puck about 0.84 units.
    puck->AddForce({4, 0, 0}, ForceMode::Impulse);
    FixedSteps(1);
    // Position frozen on every axis (2 | 4 | 8): the impulse changes velocity at most.
    FixedSteps(20);
    EXPECT_NEAR(glm::length(puck->GetTransform().Position()), 0.0f, 1e-4f);
    puck->SetConstraints(ConstraintsNone);
    // The first impulse may have left the puck with velocity while its position was frozen.
    // Clearing it keeps that from adding to the second impulse, which would double the distance.
    puck->SetVelocity({0, 0, 0});
    puck->AddForce({4, 0, 0}, ForceMode::Impulse);
    FixedSteps(50);
    EXPECT_NEAR(puck->GetTransform().Position().x, 2.0f, 0.05f); // 2 units/s for one second
}

} // namespace
