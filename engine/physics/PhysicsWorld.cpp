/*
 * Runs the Bullet side of the physics world: it builds and tears down the Bullet objects, decides
 * which pairs may collide, maps Bullet objects back to collider and body slots, and advances the
 * simulation. Bullet objects carry a slot index in their first user index and an ObjectKind in the
 * second, which tells which pool the slot belongs to. The pair filter and the lookups rely on that
 * tagging. A step simulates once, then gathers the touching pairs and turns them into the events
 * that callers read afterwards.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/IslandSolvingWorld.h"
#include "engine/physics/WorldImpl.h"

#include <cassert>

namespace Engine::Physics {

namespace {

// Pairs are made only where the collision matrix allows, never between two static objects, two
// triggers, or two parts of the same body. Layers are looked up live, so a matrix change applies to
// pairs that start after it.
class LayerFilter final : public btOverlapFilterCallback {
public:
    explicit LayerFilter(const PhysicsWorld::Impl& world) : _world(world) {}

    // Refusing a pair here keeps it out of the narrow phase altogether. The cheap flag tests run
    // before the layer and owner lookups, which have to read the pools.
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        if (a->isStaticObject() && b->isStaticObject()) {
            return false;
        }
        // Triggers are the objects without contact response. One trigger against a solid object
        // still passes, since that pair is needed for trigger events.
        if (!a->hasContactResponse() && !b->hasContactResponse()) {
            return false;
        }
        if (!_world.Layers.Collides(LayerOf(a), LayerOf(b))) {
            return false;
        }
        const std::uint32_t ownerA = _world.OwnerBodyOf(a);
        // Two objects without a body both report NoSlotIndex, so that value must be ruled out
        // first or they would count as parts of one body. If a body in slot 4 meets a trigger
        // attached to it, both report 4 and the pair is refused.
        return ownerA == NoSlotIndex || ownerA != _world.OwnerBodyOf(b);
    }

private:
    // A body's compound is filtered as a whole by the body's layer; objects of the collider kind
    // use their own layer.
    int LayerOf(const btCollisionObject* object) const {
        const auto index = static_cast<std::uint32_t>(object->getUserIndex());
        if (static_cast<ObjectKind>(object->getUserIndex2()) == ObjectKind::Body) {
            return _world.Bodies.At(index).Layer;
        }
        return _world.Colliders.At(index).Layer;
    }

    const PhysicsWorld::Impl& _world;
};

} // namespace

PhysicsWorld::Impl::Impl(const PhysicsSettings& settings) : Settings(settings) {
    Configuration = std::make_unique<btDefaultCollisionConfiguration>();
    Dispatcher = std::make_unique<btCollisionDispatcher>(Configuration.get());
    Broadphase = std::make_unique<btDbvtBroadphase>();
    Solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    // Bullet keeps plain pointers to these parts and does not own them, so they have to outlive
    // the world built on them.
    World = std::make_unique<IslandSolvingWorld>(Dispatcher.get(), Broadphase.get(), Solver.get(),
                                                 Configuration.get());
    World->setGravity(ToBt(settings.Gravity));
    World->getSolverInfo().m_numIterations = settings.SolverIterations;
    Filter = std::make_unique<LayerFilter>(*this);
    // The pair cache stores only the pointer, so Filter must stay alive as long as pairs can be
    // made.
    World->getPairCache()->setOverlapFilterCallback(Filter.get());
    CurrentPairs.reserve(256);
    PreviousPairs.reserve(256);
    TriggerEvents.reserve(64);
    ContactEvents.reserve(64);
}

PhysicsWorld::Impl::~Impl() {
    // Bullet objects must leave the world before the pools free them.
    while (World->getNumConstraints() > 0) {
        World->removeConstraint(World->getConstraint(World->getNumConstraints() - 1));
    }
    auto& objects = World->getCollisionObjectArray();
    while (objects.size() > 0) {
        World->removeCollisionObject(objects[objects.size() - 1]);
    }
}

// A body is one Bullet object made of many colliders, so the child index is needed to find the one
// that was hit; each child shape carries its collider's slot. NoSlotIndex means that no single
// collider could be named.
std::uint32_t PhysicsWorld::Impl::ColliderOf(const btCollisionObject* object, int childIndex) const {
    const auto index = static_cast<std::uint32_t>(object->getUserIndex());
    switch (static_cast<ObjectKind>(object->getUserIndex2())) {
    case ObjectKind::Collider:
        return index;
    case ObjectKind::Body: {
        const btCompoundShape& compound = *Bodies.At(index).Compound;
        if (childIndex < 0 || childIndex >= compound.getNumChildShapes()) {
            // Some narrow-phase paths don't name the child; a single child is unambiguous.
            return compound.getNumChildShapes() == 1
                       ? static_cast<std::uint32_t>(compound.getChildShape(0)->getUserIndex())
                       : NoSlotIndex;
        }
        return static_cast<std::uint32_t>(compound.getChildShape(childIndex)->getUserIndex());
    }
    case ObjectKind::None:
        break;
    }
    return NoSlotIndex;
}

// A collider with its own Bullet object, such as a trigger, can still belong to a body, which is
// why its slot is consulted instead of answering "none".
std::uint32_t PhysicsWorld::Impl::OwnerBodyOf(const btCollisionObject* object) const {
    const auto index = static_cast<std::uint32_t>(object->getUserIndex());
    switch (static_cast<ObjectKind>(object->getUserIndex2())) {
    case ObjectKind::Body:
        return index;
    case ObjectKind::Collider: {
        const BodyHandle body = Colliders.At(index).Body;
        return body.IsNone() ? NoSlotIndex : body.Index;
    }
    case ObjectKind::None:
        break;
    }
    return NoSlotIndex;
}

bool PhysicsWorld::Impl::PassesQuery(std::uint32_t colliderIndex, LayerMask mask,
                                     TriggerQuery triggers) const {
    if (!Colliders.IsAlive(colliderIndex)) {
        return false;
    }
    const ColliderSlot& collider = Colliders.At(colliderIndex);
    // A layer is tested by its bit: layer 3 gives 8, so mask 9 (layers 0 and 3) lets it through
    // and mask 1 does not.
    if (!collider.Enabled || (mask & MaskOf(collider.Layer)) == 0) {
        return false;
    }
    return !collider.IsTrigger || triggers == TriggerQuery::Collide;
}

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : _impl(std::make_unique<Impl>(settings)) {}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

const PhysicsSettings& PhysicsWorld::Settings() const {
    return _impl->Settings;
}

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    _impl->Settings.Gravity = gravity;
    _impl->World->setGravity(ToBt(gravity));
}

void PhysicsWorld::SetFixedStep(float seconds) {
    assert(seconds > 0.0f && "SetFixedStep: the step must be longer than zero");
    // The assert vanishes in release builds, so this check keeps the previous step length there.
    if (seconds <= 0.0f) {
        return;
    }
    _impl->Settings.FixedStep = seconds;
    // Drag is converted to Bullet's damping for one step length.
    _impl->Bodies.ForEach([&](BodyHandle, BodySlot& body) { _impl->ApplyDamping(body); });
}

CollisionLayers& PhysicsWorld::Layers() {
    return _impl->Layers;
}
const CollisionLayers& PhysicsWorld::Layers() const {
    return _impl->Layers;
}

void PhysicsWorld::Step() {
    Impl& impl = *_impl;
    // Done before the simulation so that body triggers are up to date when pairs are found; bodies
    // outside the world are skipped.
    impl.Bodies.ForEach([&](BodyHandle, BodySlot& body) {
        if (body.InWorld) {
            impl.UpdateBodyTriggers(body);
        }
    });
    const float h = impl.Settings.FixedStep;
    // With zero substeps Bullet advances by exactly h in one go, keeping no leftover time and
    // interpolating nothing. The caller is thus responsible for calling at the fixed rate.
    impl.World->stepSimulation(h, 0, h);
    impl.GatherPairs();
    impl.EmitEvents();
}

std::span<const TriggerEvent> PhysicsWorld::TriggerEvents() const {
    return _impl->TriggerEvents;
}
std::span<const ContactEvent> PhysicsWorld::ContactEvents() const {
    return _impl->ContactEvents;
}

int PhysicsWorld::BodyCount() const {
    return _impl->Bodies.Count();
}
int PhysicsWorld::ColliderCount() const {
    return _impl->Colliders.Count();
}

} // namespace Engine::Physics
