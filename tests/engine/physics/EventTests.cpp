/*
 * Checks what the physics world reports about overlaps and contacts: an event when one begins or a
 * trigger is left, and nothing while it merely lasts. Events are held in a buffer that lasts until
 * the next step, so the tests read it after each step and gather the events themselves. The later
 * tests destroy bodies, colliders and triggers between steps or while going through the buffer,
 * and check that no false exit appears and that reused slots inherit nothing.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include <vector>

using namespace Engine::Physics;

namespace {

struct Seen {
    std::vector<TriggerEvent> Enters;
    std::vector<TriggerEvent> Exits;
};

// Appends the events of the latest step to seen. Call it once after each step: a skipped call
// loses events, a repeated one counts them twice.
void Collect(const PhysicsWorld& world, Seen& seen) {
    for (const TriggerEvent& e : world.TriggerEvents()) {
        (e.Phase == TriggerPhase::Enter ? seen.Enters : seen.Exits).push_back(e);
    }
}

} // namespace

TEST_F(PhysicsTest, TriggerReportsEachEntryOnceAndTheExit) {
    const ColliderHandle trigger = StaticBox({0, 5, 0}, {2, 1, 2}, 50, 0, true);
    const BodyHandle body = Crate({0, 9, 0}, 60);
    Seen seen;
    // The trigger spans y from 4 to 6. In 100 steps, 2 s, the crate falls almost 20 units from y =
    // 9, so it passes right through.
    for (int i = 0; i < 100; ++i) {
        World.Step();
        Collect(World, seen);
    }
    ASSERT_EQ(seen.Enters.size(), 1u);
    EXPECT_EQ(seen.Enters[0].Trigger, trigger);
    EXPECT_EQ(seen.Enters[0].TriggerUser, 50u);
    EXPECT_EQ(seen.Enters[0].OtherUser, 60u);
    // The event names the collider that entered; its body has to be looked up.
    EXPECT_EQ(World.ColliderBody(seen.Enters[0].Other), body);
    ASSERT_EQ(seen.Exits.size(), 1u) << "it fell through and out";
    EXPECT_LT(World.BodyPose(body).Position.y, 3.0f);
}

TEST_F(PhysicsTest, TriggerSeesKinematicBodiesAndReportsReentry) {
    StaticBox({5, 0, 0}, glm::vec3(1), 50, 0, true);
    const BodyHandle mover = Crate({0, 0, 0}, 60, 1.0f, true);
    Seen seen;
    // Moves the body in the first of three steps and holds it there for the other two, so a report
    // repeated while it stays inside would show in the counts.
    auto moveTo = [&](float x) {
        for (int i = 0; i < 3; ++i) {
            World.MoveBodyTo(mover, {{x, 0, 0}, glm::quat(1, 0, 0, 0)});
            World.Step();
            Collect(World, seen);
        }
    };
    moveTo(5);
    moveTo(0);
    moveTo(5);
    // The path is in, out, in. The body ends inside the trigger, so the second entry has no exit
    // yet.
    EXPECT_EQ(seen.Enters.size(), 2u);
    EXPECT_EQ(seen.Exits.size(), 1u);
}

TEST_F(PhysicsTest, QueriesAndSolidsIgnoreTriggers) {
    Floor();
    StaticBox({0, 1, 0}, {2, 0.5f, 2}, 50, 0, true);
    const BodyHandle body = Crate({0, 3, 0}, 60);
    Steps(100);
    // The trigger's top is at y = 1.5; a solid box there would hold the crate's centre at about
    // 2.0 instead of 0.5.
    EXPECT_NEAR(World.BodyPose(body).Position.y, 0.5f, 0.05f) << "fell through the trigger onto the floor";
}

TEST_F(PhysicsTest, ContactIsReportedOnceWhenABodyLands) {
    const ColliderHandle floor = Floor(1);
    Crate({0, 2, 0}, 2);
    int contacts = 0;
    for (int i = 0; i < 100; ++i) {
        World.Step();
        for (const ContactEvent& e : World.ContactEvents()) {
            ++contacts;
            EXPECT_TRUE(e.A == floor || e.B == floor);
            // Which collider comes first in the pair is left open. The user ids 1 and 2 add up to
            // 3 either way.
            EXPECT_EQ(e.UserA + e.UserB, 3u);
        }
    }
    // The crate lands after roughly 0.55 s and then rests on the floor for the remaining steps,
    // which must not count as new contacts.
    EXPECT_EQ(contacts, 1);
}

TEST_F(PhysicsTest, CollisionMatrixLetsLayersPassThroughEachOther) {
    World.Layers().SetName(4, "Ghost");
    EXPECT_EQ(World.Layers().LayerOf("Ghost"), 4);
    World.Layers().SetCollides(0, 4, false);
    // Set as (0, 4) and asked as (4, 0): the order of the layers makes no difference.
    EXPECT_FALSE(World.Layers().Collides(4, 0));
    Floor();
    BodyDef def;
    def.Placement.Position = {0, 2, 0};
    def.Layer = 4;
    const BodyHandle ghost = World.CreateBody(def);
    ColliderDef box;
    box.Body = ghost;
    // The layer is set on the collider as well as on the body.
    box.Layer = 4;
    World.CreateCollider(box);
    Steps(100);
    EXPECT_LT(World.BodyPose(ghost).Position.y, -5.0f);
}

TEST_F(PhysicsTest, DestroyingWhileHandlingEventsIsSafe) {
    const ColliderHandle trigger = StaticBox({0, 0, 0}, {3, 1, 3}, 50, 0, true);
    std::vector<BodyHandle> bodies;
    for (int i = 0; i < 4; ++i) {
        bodies.push_back(Crate({static_cast<float>(i) - 1.5f, 2.5f, 0}, static_cast<UserId>(60 + i)));
    }
    int entries = 0;
    for (int step = 0; step < 60; ++step) {
        World.Step();
        const auto events = World.TriggerEvents();
        // Remembered before anything is destroyed, to compare with the buffer after the loop.
        const std::size_t count = events.size();
        for (const TriggerEvent& e : events) {
            if (e.Phase != TriggerPhase::Enter) {
                continue;
            }
            ++entries;
            // Destroy the entering body and, once, the trigger itself, mid-iteration.
            World.DestroyBody(World.ColliderBody(e.Other));
            EXPECT_FALSE(World.IsValid(e.Other));
            // Once the trigger is gone, events left over from the same step still name it, and
            // handling them must work too.
            if (entries == 2) {
                World.DestroyCollider(trigger);
            }
        }
        EXPECT_EQ(World.TriggerEvents().size(), count) << "the buffer holds until the next step";
    }
    // If the crates enter in the same step, the remaining entries are still in the buffer after
    // the trigger is destroyed. The number can therefore be more than two.
    EXPECT_GE(entries, 2);
    EXPECT_FALSE(World.IsValid(trigger));
    // Five colliders at the start, less the trigger and one per destroyed body: 5 - 1 - entries =
    // 4 - entries.
    EXPECT_EQ(World.ColliderCount(), 4 - entries);
}

// A collider that goes away inside a trigger leaves without an exit, and its pairs go with it: a
// later collider in the same slot must not inherit them (its user would be named in a false exit).
TEST_F(PhysicsTest, RemovedCollidersLeaveTriggersWithoutAnExit) {
    enum class Removal { Body, Collider, ColliderThenNewOneOutside, ColliderThenNewOneInside, Trigger };
    for (const Removal removal : {Removal::Body, Removal::Collider, Removal::ColliderThenNewOneOutside,
                                  Removal::ColliderThenNewOneInside, Removal::Trigger}) {
        SCOPED_TRACE(static_cast<int>(removal));
        // A separate world for each case keeps slots freed in one from being reused in the next.
        PhysicsWorld world;
        ColliderDef zone;
        zone.HalfExtents = {4, 2, 4};
        zone.IsTrigger = true;
        zone.User = 50;
        const ColliderHandle trigger = world.CreateCollider(zone);
        auto crate = [&](glm::vec3 at, UserId user) {
            BodyDef body;
            body.Placement.Position = at;
            // Kinematic crates don't fall, so they leave the zone only when the test moves or
            // removes them.
            body.IsKinematic = true;
            const BodyHandle handle = world.CreateBody(body);
            ColliderDef box;
            box.HalfExtents = glm::vec3(0.5f);
            box.Body = handle;
            box.User = user;
            return std::pair{handle, world.CreateCollider(box)};
        };
        const auto [bodyA, colliderA] = crate({-2, 0, 0}, 60);
        const auto [bodyB, colliderB] = crate({2, 0, 0}, 61);
        // Lets both crates enter. These events are deliberately not collected, so the counts below
        // start at zero after the removal.
        for (int i = 0; i < 3; ++i) {
            world.Step();
        }

        switch (removal) {
        case Removal::Body:
            world.DestroyBody(bodyA);
            break;
        case Removal::Collider:
            world.DestroyCollider(colliderA);
            break;
        case Removal::ColliderThenNewOneOutside:
        case Removal::ColliderThenNewOneInside: {
            world.DestroyCollider(colliderA);
            const bool inside = removal == Removal::ColliderThenNewOneInside;
            // The zone reaches 4 units from the origin in x, so 0 is inside it and 20 is well
            // outside.
            const ColliderHandle fresh = crate({inside ? 0.0f : 20.0f, 0, 0}, 99).second;
            EXPECT_EQ(fresh.Index, colliderA.Index) << "the test means to reuse the slot";
            break;
        }
        case Removal::Trigger:
            world.DestroyCollider(trigger);
            break;
        }
        Seen seen;
        for (int i = 0; i < 3; ++i) {
            world.Step();
            Collect(world, seen);
        }
        EXPECT_TRUE(seen.Exits.empty());
        // Just a newcomer placed inside the zone enters. The crate that stayed there must not be
        // reported again because its neighbour was removed.
        EXPECT_EQ(seen.Enters.size(), removal == Removal::ColliderThenNewOneInside ? 1u : 0u);

        // The one left inside still leaves properly.
        world.MoveBodyTo(bodyB, {{-20, 0, 0}, glm::quat(1, 0, 0, 0)});
        for (int i = 0; i < 3; ++i) {
            world.Step();
            Collect(world, seen);
        }
        // With the trigger gone, nothing is left to report the exit. In the other cases the single
        // exit must be that of the second crate, not of the removed one or the newcomer.
        if (removal == Removal::Trigger) {
            EXPECT_TRUE(seen.Exits.empty());
        } else {
            ASSERT_EQ(seen.Exits.size(), 1u);
            EXPECT_EQ(seen.Exits[0].Other, colliderB);
            EXPECT_EQ(seen.Exits[0].OtherUser, 61u);
            EXPECT_EQ(seen.Exits[0].TriggerUser, 50u);
        }
    }
}
