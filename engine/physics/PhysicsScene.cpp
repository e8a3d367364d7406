/*
 * Keeps the scene's physics components and a single PhysicsWorld in agreement. Components register
 * themselves in the lists of one shared state, and a step walks those lists to push bodies,
 * colliders and joints into the world, advances it, writes body poses back to transforms and then
 * calls the event handlers. The components remember what was last pushed or read back, which lets
 * a push skip what has not changed. Physics records carry a 64-bit user id instead of a pointer,
 * and that id is resolved to a component again at delivery. The state has no lock, so calls must
 * not overlap across threads.
 */
#include "engine/physics/PhysicsScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactHandlers.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

#include <exception>
#include <memory>
#include <vector>

namespace Engine::Physics {

namespace {

// The pointer may dangle once a handler has destroyed objects, so the id is stored beside it and
// has to be checked before Target is touched.
struct HandlerRef {
    Component* Target = nullptr;
    ObjectId Id;
};

// The raw pointers are not owned: a component must unregister before it dies, or the next sync
// would walk into freed memory.
struct State {
    std::unique_ptr<PhysicsWorld> World;
    std::vector<Collider*> Colliders;
    std::vector<Rigidbody*> Bodies;
    std::vector<Joint*> Joints;
    // Registered colliders by object slot, for finding a collider from a physics record's user id.
    std::vector<Collider*> BySlot;
    // Scratch list that Deliver clears and refills on each use, so its capacity is reused from one
    // event to the next.
    std::vector<HandlerRef> Handlers;
    bool Dirty = true;
};

State& S() {
    static State state;
    return state;
}

// Exact comparison, with no tolerance, works because synced poses are read back from the transform
// itself. A rotation q and its equal -q count as different, which costs only a redundant push.
bool SamePose(const Pose& a, const Pose& b) {
    return a.Position == b.Position && a.Rotation == b.Rotation;
}

// World scale as the product of local scales: unlike a scale read back from the world matrix it
// does not wobble as the body turns, so it only changes when someone changes a scale.
glm::vec3 ScaleOf(const Transform& t) {
    glm::vec3 scale = t.LocalScale();
    for (const Transform* p = t.Parent(); p != nullptr; p = p->Parent()) {
        scale *= p->LocalScale();
    }
    return scale;
}

// The collider's frame in its body's frame, composed from local placements so it stays exact
// while the body moves.
Pose PlacementInBody(const Transform& collider, const Transform& body) {
    // Pose defaults to zero position and identity rotation, the right answer for a collider on the
    // body's own object.
    Pose pose;
    if (&collider == &body) {
        return pose;
    }
    glm::vec3 p = collider.LocalPosition();
    glm::quat r = collider.LocalRotation();
    for (const Transform* t = collider.Parent(); t != nullptr && t != &body; t = t->Parent()) {
        // Each ancestor applies scale, then rotation, then translation. For example, p = (1,0,0)
        // under an unrotated parent at (0,3,0) with scale 2 becomes (2,3,0).
        p = t->LocalPosition() + t->LocalRotation() * (t->LocalScale() * p);
        r = t->LocalRotation() * r;
    }
    // A Pose has no scale, so the body's own world scale is folded into the offset. With a body
    // scale of 0.5, the offset (2,3,0) becomes (1,1.5,0).
    pose.Position = ScaleOf(body) * p;
    pose.Rotation = r;
    return pose;
}

Pose WorldPoseOf(const Transform& t) {
    return {t.Position(), t.Rotation()};
}

Pose LocalPoseOf(const Transform& t) {
    return {t.LocalPosition(), t.LocalRotation()};
}

// Appends to the shared list without clearing it, so Deliver can gather from the collider's object
// and then from its body's object.
template <typename Handler>
void CollectHandlers(GameObject& object) {
    for (const auto& c : object.Components()) {
        if (dynamic_cast<Handler*>(c.get()) != nullptr) {
            S().Handlers.push_back({c.get(), c->Id()});
        }
    }
}

// Calls `call(handler, self, other)` on the handlers of self's object (and its body's object),
// looking both colliders up again before every call so a handler may destroy either.
template <typename Handler, typename Call>
void Deliver(UserId selfUser, UserId otherUser, const char* what, Call&& call) {
    Collider* self = PhysicsScene::FindCollider(selfUser);
    if (self == nullptr || PhysicsScene::FindCollider(otherUser) == nullptr) {
        return;
    }
    S().Handlers.clear();
    GameObject& own = self->Owner();
    CollectHandlers<Handler>(own);
    // The body's object is added only when it differs from the collider's own, otherwise its
    // handlers would be called twice for one event.
    if (Rigidbody* body = self->AttachedRigidbody(); body != nullptr && &body->Owner() != &own) {
        CollectHandlers<Handler>(body->Owner());
    }
    // Indexed: a handler that destroys objects does not touch this list, but be plain about it.
    const std::size_t count = S().Handlers.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied rather than referenced, so the entry stays usable whatever the handler does to
        // the shared list.
        const HandlerRef ref = S().Handlers[i];
        self = PhysicsScene::FindCollider(selfUser);
        Collider* other = PhysicsScene::FindCollider(otherUser);
        if (self == nullptr || other == nullptr) {
            return;
        }
        // The order matters: IsAlive uses only the id, and the short circuit keeps Target from
        // being dereferenced when its component is gone. Handlers switched off by an earlier call
        // are skipped too.
        if (!Object::IsAlive(ref.Id) || !ref.Target->IsActiveAndEnabled() || ref.Target->IsDestroying()) {
            continue;
        }
        // An exception derived from std::exception is logged and the loop goes on, so one failing
        // handler does not keep the event from the rest.
        try {
            call(*dynamic_cast<Handler*>(ref.Target), *self, *other);
        } catch (const std::exception& e) {
            Log::Error("{}.{} ({}): {}", ref.Target->TypeName(), what, ref.Target->Name(), e.what());
        }
    }
}

void DeliverEvents(PhysicsWorld& world) {
    for (const TriggerEvent& e : world.TriggerEvents()) {
        const bool enter = e.Phase == TriggerPhase::Enter;
        const char* what = enter ? "OnTriggerEnter" : "OnTriggerExit";
        auto call = [enter](ITriggerHandler& h, Collider&, Collider& other) {
            if (enter) {
                h.OnTriggerEnter(other);
            } else {
                h.OnTriggerExit(other);
            }
        };
        // Both sides hear of the event, with the roles swapped: the trigger's handlers receive the
        // visitor, and the visitor's handlers receive the trigger.
        Deliver<ITriggerHandler>(e.TriggerUser, e.OtherUser, what, call);
        Deliver<ITriggerHandler>(e.OtherUser, e.TriggerUser, what, call);
    }
    for (const ContactEvent& e : world.ContactEvents()) {
        for (int side = 0; side < 2; ++side) {
            // The event's normal points from B towards A. Side 0 delivers to A and keeps it, side
            // 1 delivers to B and negates it, so a handler sees a normal pointing from the other
            // collider towards itself. If A rests on B with normal (0,1,0), B is given (0,-1,0).
            const glm::vec3 normal = side == 0 ? e.Normal : -e.Normal;
            Deliver<ICollisionHandler>(side == 0 ? e.UserA : e.UserB, side == 0 ? e.UserB : e.UserA,
                                       "OnCollisionEnter",
                                       [&e, normal](ICollisionHandler& h, Collider& self, Collider& other) {
                                           Collision collision;
                                           collision.Self = &self;
                                           collision.Other = &other;
                                           collision.OtherBody = other.AttachedRigidbody();
                                           collision.Point = e.Point;
                                           collision.Normal = normal;
                                           h.OnCollisionEnter(collision);
                                       });
        }
    }
}

} // namespace

// The components' sync state is private to them; they befriend this.
struct PhysicsSceneInternals {

    // Decides who moved the body since the last sync. An explicit move target wins; otherwise the
    // transform is compared with the pose recorded last time, and a difference is pushed to
    // physics. Running it again before the step is harmless, since queries may sync between steps.
    static void SyncBody(PhysicsWorld& world, Rigidbody& body) {
        if (!body.IsActiveAndEnabled()) {
            return;
        }
        const BodyHandle handle = body.EnsureBody();
        if (body._hasMoveTarget) {
            // A kinematic body keeps _hasMoveTarget set, because WriteBack uses it to tell that
            // the transform still has to follow. A dynamic body jumps at once, so its flag is
            // cleared and its transform is written here.
            if (body._isKinematic) {
                world.MoveBodyTo(handle, body._moveTarget); // written back after the step
            } else {
                world.SetBodyPose(handle, body._moveTarget);
                world.WakeUp(handle);
                body._hasMoveTarget = false;
                body.GetTransform().SetPositionAndRotation(body._moveTarget.Position,
                                                           body._moveTarget.Rotation);
                // Recorded from the transform, not from the target: conversion through a parent
                // can round, and the next sync would take the difference for a new move.
                body._syncedPose = WorldPoseOf(body.GetTransform());
                body._syncedLocal = LocalPoseOf(body.GetTransform());
            }
            return;
        }
        Transform& t = body.GetTransform();
        const Pose now = WorldPoseOf(t);
        if (SamePose(now, body._syncedPose)) {
            return;
        }
        const Pose local = LocalPoseOf(t);
        // World pose changed but local pose did not, so an ancestor must have moved. Kinematic
        // bodies and those that follow their parent go on to the push below instead.
        if (!body._followsParent && !body._isKinematic && SamePose(local, body._syncedLocal)) {
            // Only a parent moved: the body stays where physics has it. An awake body's transform
            // is written after the step, a sleeping one's here.
            if (world.IsSleeping(handle)) {
                WritePose(world, body);
            }
            return;
        }
        body._syncedLocal = local;
        // A kinematic body is swept to the new pose during the step so it can push others, while a
        // dynamic one is teleported and woken, since a sleeping body would otherwise stay at rest
        // in its new place.
        if (body._isKinematic) {
            world.MoveBodyTo(handle, now);
        } else {
            world.SetBodyPose(handle, now);
            world.WakeUp(handle);
        }
        body._syncedPose = now;
    }

    // Compares the collider's present state with the _pushed fields and sends only the
    // differences. A changed shape or a lost handle leads to a full rebuild instead, after which
    // all the _pushed fields are set afresh.
    static void SyncCollider(PhysicsWorld& world, Collider& c) {
        if (!c.IsActiveAndEnabled()) {
            // The collider is disabled in the world rather than destroyed, so enabling it again
            // needs no new shape. _pushedEnabled makes this happen once per switch-off.
            if (c._pushedEnabled && world.IsValid(c._handle)) {
                world.SetColliderEnabled(c._handle, false);
            }
            c._pushedEnabled = false;
            return;
        }
        ColliderDef def;
        c.FillShape(def);
        Rigidbody* rigidbody = c.AttachedRigidbody();
        if (rigidbody != nullptr && def.Shape == ColliderShape::TriangleMesh) {
            if (!c._warnedStaticMesh) {
                Log::Warning("{} ({}): a triangle mesh can't join a rigid body; it stays static",
                             c.TypeName(), c.Name());
                c._warnedStaticMesh = true;
            }
            // From here on the mesh is handled as a collider without a body: its placement is its
            // world pose, and it is pushed again whenever that pose changes.
            rigidbody = nullptr;
        }
        // An empty handle means static. EnsureBody is called here as well, so the collider does
        // not depend on the body having been synced first.
        const BodyHandle body = rigidbody != nullptr ? rigidbody->EnsureBody() : BodyHandle{};
        const Transform& t = c.GetTransform();
        const Pose placement =
            rigidbody != nullptr ? PlacementInBody(t, rigidbody->GetTransform()) : WorldPoseOf(t);
        const glm::vec3 scale = ScaleOf(t);
        const int layer = c.Owner().Layer();

        if (c._shapeDirty || !world.IsValid(c._handle)) {
            if (c._refused && !c._shapeDirty) {
                return; // bad shape data: reported once, retried after the next change
            }
            // The old collider goes before the new one is made. On the first sync the handle names
            // nothing and the call is ignored.
            world.DestroyCollider(c._handle);
            def.Center = c._center;
            def.Placement = placement;
            def.Scale = scale;
            def.Layer = layer;
            def.IsTrigger = c._isTrigger;
            def.User = PhysicsScene::UserOf(c);
            def.Body = body;
            c._handle = world.CreateCollider(def);
            c._refused = c._handle.IsNone();
            if (c._refused) {
                Log::Error("{} ({}): the collider's shape was refused; fix its fields", c.TypeName(),
                           c.Name());
            }
            c._shapeDirty = false;
            c._pushedBody = body;
            c._pushedPlacement = placement;
            c._pushedScale = scale;
            c._pushedLayer = layer;
            // A refused collider has nothing in the world to enable. The early return above keeps
            // it from being retried until _shapeDirty is set again.
            c._pushedEnabled = !c._refused;
            return;
        }
        // AttachCollider takes the placement along with the body, so a separate placement push is
        // needed only when the body stayed the same.
        if (body != c._pushedBody) {
            world.AttachCollider(c._handle, body, placement);
            c._pushedBody = body;
            c._pushedPlacement = placement;
        } else if (!SamePose(placement, c._pushedPlacement)) {
            world.SetColliderPlacement(c._handle, placement);
            c._pushedPlacement = placement;
        }
        if (scale != c._pushedScale) {
            world.SetColliderScale(c._handle, scale);
            c._pushedScale = scale;
        }
        if (layer != c._pushedLayer) {
            world.SetColliderLayer(c._handle, layer);
            c._pushedLayer = layer;
        }
        if (!c._pushedEnabled) {
            world.SetColliderEnabled(c._handle, true);
            c._pushedEnabled = true;
        }
    }

    // Joints are not patched in place: a changed setting or a different body handle destroys the
    // joint and creates it anew. It exists only while both ends it asks for are active.
    static void SyncJoint(PhysicsWorld& world, Joint& j) {
        auto drop = [&] {
            world.DestroyJoint(j._handle);
            j._handle = {};
        };
        Rigidbody* own = j.Owner().GetComponent<Rigidbody>();
        if (!j.IsActiveAndEnabled() || own == nullptr || !own->IsActiveAndEnabled()) {
            drop();
            return;
        }
        Rigidbody* connected = j._connectedBody.Get();
        // A null connected body has two meanings. With an empty id none was chosen and the joint
        // is made with an empty second handle; with an id set, the body was chosen but cannot be
        // found.
        const bool wantsConnected = !j._connectedBody.Id().IsNone();
        if (wantsConnected && (connected == nullptr || !connected->IsActiveAndEnabled())) {
            drop(); // the connected body is gone or off: never fall back to joining the world
            return;
        }
        const BodyHandle a = own->EnsureBody();
        const BodyHandle b = connected != nullptr ? connected->EnsureBody() : BodyHandle{};
        // Body handles are compared too, because a body that was recreated gets a new handle and a
        // joint built on the old one no longer fits.
        if (!j._dirty && world.IsValid(j._handle) && a == j._bodyA && b == j._bodyB) {
            return;
        }
        drop();
        JointDef def;
        j.FillJoint(def);
        def.BodyA = a;
        def.BodyB = b;
        def.Anchor = j._anchor;
        def.Axis = j._axis;
        def.CollideConnected = j._enableCollision;
        j._handle = world.CreateJoint(def);
        j._bodyA = a;
        j._bodyB = b;
        j._dirty = false;
    }

    static void WriteBack(PhysicsWorld& world) {
        for (Rigidbody* body : S().Bodies) {
            if (!body->IsActiveAndEnabled() || !world.IsValid(body->_handle)) {
                continue;
            }
            // Kinematic transforms are written only if MovePosition-style targets drove them,
            // otherwise the transform is already the source. Sleeping dynamic bodies have not
            // moved and are skipped.
            const bool moved = body->_isKinematic ? body->_hasMoveTarget : !world.IsSleeping(body->_handle);
            body->_hasMoveTarget = false;
            if (!moved) {
                continue;
            }
            WritePose(world, *body);
        }
    }

    static void WritePose(const PhysicsWorld& world, Rigidbody& body) {
        const Pose pose = world.BodyPose(body._handle);
        Transform& t = body.GetTransform();
        t.SetPositionAndRotation(pose.Position, pose.Rotation);
        // What the transform reads back, so the next step doesn't mistake rounding for a teleport.
        body._syncedPose = WorldPoseOf(t);
        body._syncedLocal = LocalPoseOf(t);
    }

    template <typename T>
    static void AddTo(std::vector<T*>& list, T& item) {
        if (item._registered) {
            return;
        }
        item._registered = true;
        item._sceneIndex = static_cast<int>(list.size());
        list.push_back(&item);
        S().Dirty = true;
    }
    // Removes in constant time by moving the last item into the gap: taking B out of [A,B,C,D]
    // gives [A,D,C], with D's index now 1. List order is therefore not kept. If the item is itself
    // the last one, it is assigned to itself, so its index is reset to -1 only afterwards.
    template <typename T>
    static void RemoveFrom(std::vector<T*>& list, T& item) {
        if (!item._registered) {
            return;
        }
        const auto index = static_cast<std::size_t>(item._sceneIndex);
        list[index] = list.back();
        list[index]->_sceneIndex = static_cast<int>(index);
        list.pop_back();
        item._registered = false;
        item._sceneIndex = -1;
        S().Dirty = true;
    }
};

void PhysicsScene::Install(DisposableGroup& lifetime, const PhysicsSettings& settings) {
    State& s = S();
    if (s.World == nullptr) {
        s.World = std::make_unique<PhysicsWorld>(settings);
    } else {
        s.World->SetGravity(settings.Gravity);
        s.World->SetFixedStep(settings.FixedStep);
    }
    // The lifetime owns the hook, not the world: when the group ends, stepping stops but the world
    // and the registered components remain in the shared state.
    lifetime.Own(Engine::World::AddFrameHook(FrameStage::PhysicsStep, [] { PhysicsScene::Step(); }));
}

PhysicsWorld& PhysicsScene::World() {
    State& s = S();
    if (s.World == nullptr) {
        s.World = std::make_unique<PhysicsWorld>();
    }
    return *s.World;
}

CollisionLayers& PhysicsScene::Layers() {
    return World().Layers();
}

void PhysicsScene::SyncTransforms() {
    State& s = S();
    PhysicsWorld& world = World();
    // Bodies go first because SyncBody may correct a transform, and colliders placed by world pose
    // should read the corrected one. Joints come last, once bodies and colliders are up to date.
    for (Rigidbody* body : s.Bodies) {
        PhysicsSceneInternals::SyncBody(world, *body);
    }
    for (Collider* collider : s.Colliders) {
        PhysicsSceneInternals::SyncCollider(world, *collider);
    }
    for (Joint* joint : s.Joints) {
        PhysicsSceneInternals::SyncJoint(world, *joint);
    }
    s.Dirty = false;
}

void PhysicsScene::Step() {
    PhysicsWorld& world = World();
    const float fixed = Time::FixedDeltaTime();
    // SetFixedStep recomputes damping for every body, so it is called only on a real change. A
    // step of zero or less is left out, as SetFixedStep asserts against it.
    if (fixed > 0.0f && world.Settings().FixedStep != fixed) {
        world.SetFixedStep(fixed);
    }
    SyncTransforms();
    world.Step();
    // Poses are written before events go out, so handlers see transforms as they are after the
    // step and their own changes to them are not overwritten.
    PhysicsSceneInternals::WriteBack(world);
    DeliverEvents(world);
}

// Unpacks the slot from the high 32 bits and the generation from the low 32. The full id is
// compared because a slot can be reused: an id with an older generation yields null, not the
// slot's new owner.
Collider* PhysicsScene::FindCollider(UserId user) {
    const auto slot = static_cast<std::uint32_t>(user >> 32);
    const auto generation = static_cast<std::uint32_t>(user & 0xFFFFFFFFu);
    const State& s = S();
    if (slot >= s.BySlot.size() || s.BySlot[slot] == nullptr) {
        return nullptr;
    }
    Collider* c = s.BySlot[slot];
    return c->Id() == ObjectId{slot, generation} ? c : nullptr;
}

UserId PhysicsScene::UserOf(const Collider& collider) {
    const ObjectId id = collider.Id();
    // Slot 5 with generation 3 becomes 0x0000000500000003. The cast has to come before the shift,
    // since shifting a 32-bit value by 32 is undefined.
    return (static_cast<UserId>(id.Index) << 32) | id.Generation;
}

void PhysicsScene::Register(Collider& collider) {
    PhysicsSceneInternals::AddTo(S().Colliders, collider);
    const std::uint32_t slot = collider.Id().Index;
    auto& bySlot = S().BySlot;
    if (slot >= bySlot.size()) {
        bySlot.resize(slot + 1, nullptr);
    }
    bySlot[slot] = &collider;
}
void PhysicsScene::Unregister(Collider& collider) {
    PhysicsSceneInternals::RemoveFrom(S().Colliders, collider);
    const std::uint32_t slot = collider.Id().Index;
    auto& bySlot = S().BySlot;
    // Cleared only if the slot still points at this collider, so a later owner of the same slot is
    // not wiped out.
    if (slot < bySlot.size() && bySlot[slot] == &collider) {
        bySlot[slot] = nullptr;
    }
}
void PhysicsScene::Register(Rigidbody& body) {
    PhysicsSceneInternals::AddTo(S().Bodies, body);
}
void PhysicsScene::Unregister(Rigidbody& body) {
    PhysicsSceneInternals::RemoveFrom(S().Bodies, body);
}
void PhysicsScene::Register(Joint& joint) {
    PhysicsSceneInternals::AddTo(S().Joints, joint);
}
void PhysicsScene::Unregister(Joint& joint) {
    PhysicsSceneInternals::RemoveFrom(S().Joints, joint);
}
void PhysicsScene::MarkDirty() {
    S().Dirty = true;
}
bool PhysicsScene::IsDirty() {
    return S().Dirty;
}

// Other must be set; Deliver fills it in with a live collider before the handler runs.
GameObject& Collision::OtherObject() const {
    return Other->Owner();
}

} // namespace Engine::Physics
