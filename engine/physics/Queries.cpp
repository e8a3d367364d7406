// Raycasts, sphere casts and box overlaps. Each one works on the stack and the caller's buffer only.
#include "engine/physics/WorldImpl.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <LinearMath/btAabbUtil2.h>
#include <algorithm>
#include <cmath>

namespace Engine::Physics {

namespace {

// Beyond this a ray loses precision in Bullet's float maths; "infinite" rays are cut here.
constexpr float LongestQuery = 100000.0f;

// Rejects a zero, infinite or NaN direction and a distance that is not positive; otherwise writes
// a unit direction. It also cuts maxDistance in the caller's variable, and the caller has to use
// that cut value both for the ray's end and for turning hit fractions back into distances.
// Direction (0, 0, 5) with an infinite distance gives unit (0, 0, 1) and 100000.
bool PrepareRay(glm::vec3 direction, float& maxDistance, glm::vec3& unit) {
    const float length = glm::length(direction);
    // The comparisons are negated so that NaN, which fails every comparison, ends up in the reject
    // branch.
    if (!(length > 1e-8f) || !std::isfinite(length) || !(maxDistance > 0.0f)) {
        return false;
    }
    maxDistance = std::min(maxDistance, LongestQuery);
    unit = direction / length;
    return true;
}

// Coarse test of a whole Bullet object, made before any shape is looked at. The user index is a
// slot number, and the second user index tells which table it belongs to. A body passes when its
// SolidLayers share one bit with the mask, which says nothing about a single child, so callers
// still have to run PassesQuery on the collider they find.
bool ObjectMayPass(const PhysicsWorld::Impl& world, const btCollisionObject* object, LayerMask mask,
                   TriggerQuery triggers) {
    const auto index = static_cast<std::uint32_t>(object->getUserIndex());
    switch (static_cast<ObjectKind>(object->getUserIndex2())) {
    case ObjectKind::Body:
        return (world.Bodies.At(index).SolidLayers & mask) != 0;
    case ObjectKind::Collider:
        return world.PassesQuery(index, mask, triggers);
    case ObjectKind::None:
        break;
    }
    return false;
}

// Compound children are named by the triangle index Bullet reports for them.
int ChildIndexOf(const btCollisionWorld::LocalShapeInfo* info) {
    return info != nullptr ? info->m_triangleIndex : -1;
}

// Filters in two stages: needsCollision drops whole objects early, then Accept checks the one
// collider that was hit, because a body's compound can hold colliders on different layers.
struct FilteredRay : btCollisionWorld::RayResultCallback {
    FilteredRay(const PhysicsWorld::Impl& world, LayerMask mask, TriggerQuery triggers)
        : World(world), Mask(mask), Triggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayPass(World, static_cast<const btCollisionObject*>(proxy->m_clientObject), Mask,
                             Triggers);
    }

    // Turns a Bullet hit into a collider slot. NoSlotIndex means the hit must be ignored, and the
    // caller must then leave the closest fraction as it was.
    std::uint32_t Accept(const btCollisionWorld::LocalRayResult& result) const {
        const std::uint32_t collider =
            World.ColliderOf(result.m_collisionObject, ChildIndexOf(result.m_localShapeInfo));
        return collider != NoSlotIndex && World.PassesQuery(collider, Mask, Triggers) ? collider
                                                                                      : NoSlotIndex;
    }

    // Bullet reports the normal in world space or in the object's space, depending on the flag. A
    // normal is a direction, so the second case needs the object's rotation but not its
    // translation.
    static btVector3 WorldNormal(const btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) {
        return normalInWorldSpace
                   ? result.m_hitNormalLocal
                   : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    }

    const PhysicsWorld::Impl& World;
    LayerMask Mask;
    TriggerQuery Triggers;
};

struct ClosestRay final : FilteredRay {
    using FilteredRay::FilteredRay;

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const std::uint32_t collider = Accept(result);
        if (collider == NoSlotIndex) {
            // Returning the unchanged fraction keeps the ray at its present length, so a filtered
            // collider does not hide the ones behind it.
            return m_closestHitFraction;
        }
        // Shortening the ray here makes Bullet skip anything farther, so the last accepted hit is
        // the nearest one.
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        Collider = collider;
        Normal = WorldNormal(result, normalInWorldSpace);
        return result.m_hitFraction;
    }

    std::uint32_t Collider = NoSlotIndex;
    btVector3 Normal{0, 0, 0};
};

// Collects hits straight into the caller's span, in no particular order; the first Count entries
// are the filled ones. While there is room the ray keeps its full length, and once the span is
// full it shrinks to the farthest kept hit. The span must not be empty, since the farthest entry
// is dereferenced.
struct AllRays final : FilteredRay {
    AllRays(const PhysicsWorld::Impl& world, LayerMask mask, TriggerQuery triggers, std::span<RaycastHit> out,
            float maxDistance)
        : FilteredRay(world, mask, triggers), Out(out), MaxDistance(maxDistance) {}

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const std::uint32_t collider = Accept(result);
        if (collider == NoSlotIndex) {
            return m_closestHitFraction;
        }
        // The fraction is relative to the whole ray, so MaxDistance has to be the length the ray
        // was cast with: 0.25 of a 40 unit ray is 10.
        const float distance = result.m_hitFraction * MaxDistance;
        RaycastHit* slot = nullptr;
        for (int i = 0; i < Count; ++i) {
            if (Out[static_cast<std::size_t>(i)].Collider.Index == collider) {
                // One hit per collider: a mesh can be crossed several times.
                slot = distance < Out[static_cast<std::size_t>(i)].Distance
                           ? &Out[static_cast<std::size_t>(i)]
                           : nullptr;
                if (slot == nullptr) {
                    return m_closestHitFraction;
                }
                break;
            }
        }
        // Still null here means the collider has no entry yet, since a repeated hit that is no
        // nearer has already returned.
        if (slot == nullptr) {
            if (Count < static_cast<int>(Out.size())) {
                slot = &Out[static_cast<std::size_t>(Count++)];
            } else {
                // Full: the farthest kept hit makes room for a nearer one.
                auto farthest = std::max_element(Out.begin(), Out.end(), [](const auto& a, const auto& b) {
                    return a.Distance < b.Distance;
                });
                if (distance >= farthest->Distance) {
                    return m_closestHitFraction;
                }
                slot = &*farthest;
            }
        }
        slot->Collider = World.Colliders.HandleOf(collider);
        slot->Distance = distance;
        slot->Normal = ToGlm(WorldNormal(result, normalInWorldSpace));
        // With no free entry left, only hits nearer than the farthest kept one matter. Two entries
        // at 3 and 8 on a ray of 10 set the fraction to 0.8; a new hit at 5 then replaces the 8
        // and the fraction drops to 0.5.
        if (Count == static_cast<int>(Out.size())) {
            const auto farthest = std::max_element(
                Out.begin(), Out.end(), [](const auto& a, const auto& b) { return a.Distance < b.Distance; });
            m_closestHitFraction = farthest->Distance / MaxDistance;
        }
        return m_closestHitFraction;
    }

    std::span<RaycastHit> Out;
    float MaxDistance;
    int Count = 0;
};

// The sweep counterpart of ClosestRay, with the same two filter stages on Bullet's separate
// callback type for convex casts. It also keeps the contact point, because a swept sphere usually
// touches away from its centre line and the point can't be computed from the distance.
struct ClosestSweep final : btCollisionWorld::ConvexResultCallback {
    ClosestSweep(const PhysicsWorld::Impl& world, LayerMask mask, TriggerQuery triggers)
        : World(world), Mask(mask), Triggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayPass(World, static_cast<const btCollisionObject*>(proxy->m_clientObject), Mask,
                             Triggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const std::uint32_t collider =
            World.ColliderOf(result.m_hitCollisionObject, ChildIndexOf(result.m_localShapeInfo));
        if (collider == NoSlotIndex || !World.PassesQuery(collider, Mask, Triggers)) {
            return m_closestHitFraction;
        }
        m_closestHitFraction = result.m_hitFraction;
        Collider = collider;
        // Bullet gives this point in world space despite its name, so unlike the normal it needs
        // no transform.
        Point = result.m_hitPointLocal;
        Normal = normalInWorldSpace
                     ? result.m_hitNormalLocal
                     : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return result.m_hitFraction;
    }

    const PhysicsWorld::Impl& World;
    LayerMask Mask;
    TriggerQuery Triggers;
    std::uint32_t Collider = NoSlotIndex;
    btVector3 Point{0, 0, 0};
    btVector3 Normal{0, 0, 0};
};

// Bullet's ray against a box goes through GJK and lands a hair off; boxes (floors, walls, crates)
// get the exact slab answer, so a flat floor's normal is exactly its up axis.
void RefineBoxHit(const PhysicsWorld::Impl& world, glm::vec3 origin, glm::vec3 unit, RaycastHit& hit) {
    const ColliderSlot& c = world.Colliders.At(hit.Collider.Index);
    if (c.Shape != ColliderShape::Box) {
        return;
    }
    // In the box's own frame the box is the range -half to half on each axis. The transpose undoes
    // the rotation, and as rotation keeps lengths, the t values below are still world distances
    // along the ray.
    const btTransform box = world.ColliderWorldTransform(c);
    const btVector3 o = box.invXform(ToBt(origin));
    const btVector3 d = box.getBasis().transpose() * ToBt(unit);
    // A mirrored scale must still give positive extents: 0.5 with a scale of -2 becomes 1.
    const btVector3 half = ToBt(c.HalfExtents * glm::abs(c.Scale));
    float tNear = -LongestQuery;
    float tFar = LongestQuery;
    int axis = -1;
    float sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces either runs outside them and misses, or is not
        // limited by them at all. Handling it here also avoids dividing by almost zero.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -half[i] || o[i] > half[i]) {
                return;
            }
            continue;
        }
        // Distances to the two faces of this axis. From o = 5 with d = -1 and half = 0.5, t0 is
        // 5.5 and t1 is 4.5; after the swap the ray enters at 4.5 through the positive face, so
        // faceSign is +1.
        float t0 = (-half[i] - o[i]) / d[i];
        float t1 = (half[i] - o[i]) / d[i];
        const float faceSign = d[i] > 0 ? -1.0f : 1.0f;
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        // The ray is inside the box only after entering all three slabs, so the latest entry
        // counts and its axis gives the normal. The exit is the earliest of the far distances.
        if (t0 > tNear) {
            tNear = t0;
            axis = i;
            sign = faceSign;
        }
        tFar = std::min(tFar, t1);
    }
    // Bullet's answer stays when the exact one finds no entry face, misses, starts inside or
    // beyond the box, or lies more than 0.1 away from the reported distance.
    if (axis < 0 || tNear > tFar || tNear < 0.0f || std::abs(tNear - hit.Distance) > 0.1f) {
        return;
    }
    btVector3 localNormal(0, 0, 0);
    localNormal[axis] = sign;
    hit.Normal = ToGlm(box.getBasis() * localNormal);
    hit.Distance = tNear;
    hit.Point = origin + unit * tNear;
}

// Completes a ray hit whose Collider, Distance and Normal are already set. The refinement has to
// come last because it overwrites the point, normal and distance computed here. A zero normal is
// left alone rather than divided by its length.
void FinishHit(const PhysicsWorld::Impl& world, glm::vec3 origin, glm::vec3 unit, RaycastHit& hit) {
    const ColliderSlot& c = world.Colliders.At(hit.Collider.Index);
    hit.User = c.User;
    hit.Body = c.Body;
    hit.Point = origin + unit * hit.Distance;
    const float length = glm::length(hit.Normal);
    if (length > 0.0f) {
        hit.Normal /= length;
    }
    RefineBoxHit(world, origin, unit, hit);
}

// Receives the objects whose bounds meet the query box and runs an exact shape test on them. A
// collider with its own object is tested directly; a body is split into the children of its
// compound, which are filtered and reported one by one.
class OverlapCollector final : public btBroadphaseAabbCallback {
public:
    OverlapCollector(const PhysicsWorld::Impl& world, const btBoxShape& box, const btTransform& boxTransform,
                     LayerMask mask, TriggerQuery triggers, std::span<OverlapHit> out)
        : _world(world), _box(box), _boxTransform(boxTransform), _mask(mask), _triggers(triggers), _out(out) {
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Returning true lets the walk go on. The Full check makes candidates after that cost
        // nothing and keeps Test from writing past the buffer.
        if (Full() || !ObjectMayPass(_world, object, _mask, _triggers)) {
            return true;
        }
        const auto index = static_cast<std::uint32_t>(object->getUserIndex());
        if (static_cast<ObjectKind>(object->getUserIndex2()) == ObjectKind::Collider) {
            Test(index, *object->getCollisionShape(), object->getWorldTransform());
            return true;
        }
        // ObjectMayPass has already turned away objects of kind None, so what is left is a body.
        const btCompoundShape& compound = *_world.Bodies.At(index).Compound;
        for (int i = 0; i < compound.getNumChildShapes() && !Full(); ++i) {
            const btCollisionShape& child = *compound.getChildShape(i);
            const auto collider = static_cast<std::uint32_t>(child.getUserIndex());
            if (_world.PassesQuery(collider, _mask, _triggers)) {
                // A child's transform is relative to the body, so it is combined with the body's
                // world transform.
                Test(collider, child, object->getWorldTransform() * compound.getChildTransform(i));
            }
        }
        return true;
    }

    int Count() const { return _count; }

private:
    bool Full() const { return _count >= static_cast<int>(_out.size()); }

    // True when the two shapes overlap. The difference of the origins is GJK's first guess for the
    // search direction. A failure of GJK itself counts as no contact.
    static bool Touch(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                      const btTransform& tb) {
        btGjkEpaSolver2::sResults results;
        if (btGjkEpaSolver2::Penetration(&a, ta, &b, tb, tb.getOrigin() - ta.getOrigin(), results)) {
            return true;
        }
        // GJK found the shapes inside each other even when EPA can't measure how deep.
        return results.status == btGjkEpaSolver2::sResults::EPA_Failed;
    }

    // Tests triangles in the mesh's own space, so the box is transformed once instead of every
    // triangle. Hit stays set after the first contact, and the remaining callbacks return at once.
    struct TriangleTester final : btTriangleCallback {
        const btBoxShape* Box = nullptr;
        btTransform BoxInMesh;
        bool Hit = false;
        void processTriangle(btVector3* triangle, int, int) override {
            if (Hit) {
                return;
            }
            btTriangleShape shape(triangle[0], triangle[1], triangle[2]);
            // With the default margin the triangle would have some thickness, and a box close to
            // the surface would count as touching.
            shape.setMargin(0.0f);
            Hit = Touch(*Box, BoxInMesh, shape, btTransform::getIdentity());
        }
    };

    // Needs a free entry in the output, as it does not check for room itself. Meshes are tested as
    // surfaces: a box wholly inside a closed mesh crosses no triangle and is not reported. A shape
    // that is neither convex nor concave gives no hit.
    void Test(std::uint32_t collider, const btCollisionShape& shape, const btTransform& transform) {
        bool hit = false;
        if (shape.isConvex()) {
            hit = Touch(_box, _boxTransform, static_cast<const btConvexShape&>(shape), transform);
        } else if (shape.isConcave()) {
            TriangleTester tester;
            tester.Box = &_box;
            tester.BoxInMesh = transform.inverse() * _boxTransform;
            btVector3 aabbMin;
            btVector3 aabbMax;
            // Bounds of the box in mesh space, so that just the triangles near it are visited.
            // Bullet stores box extents reduced by the margin, hence the variant that adds it
            // back.
            btTransformAabb(_box.getHalfExtentsWithMargin(), 0.0f, tester.BoxInMesh, aabbMin, aabbMax);
            static_cast<const btConcaveShape&>(shape).processAllTriangles(&tester, aabbMin, aabbMax);
            hit = tester.Hit;
        }
        if (hit) {
            const ColliderSlot& c = _world.Colliders.At(collider);
            _out[static_cast<std::size_t>(_count++)] = {_world.Colliders.HandleOf(collider), c.User, c.Body};
        }
    }

    const PhysicsWorld::Impl& _world;
    const btBoxShape& _box;
    btTransform _boxTransform;
    LayerMask _mask;
    TriggerQuery _triggers;
    std::span<OverlapHit> _out;
    int _count = 0;
};

} // namespace

// Leaves `hit` untouched when it returns false; on success the whole struct is reset first, so no
// old values survive.
bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                           LayerMask mask, TriggerQuery triggers) const {
    glm::vec3 unit;
    if (!PrepareRay(direction, maxDistance, unit)) {
        return false;
    }
    ClosestRay callback(*_impl, mask, triggers);
    _impl->World->rayTest(ToBt(origin), ToBt(origin + unit * maxDistance), callback);
    if (callback.Collider == NoSlotIndex) {
        return false;
    }
    hit = {};
    hit.Collider = _impl->Colliders.HandleOf(callback.Collider);
    hit.Distance = callback.m_closestHitFraction * maxDistance;
    hit.Normal = ToGlm(callback.Normal);
    FinishHit(*_impl, origin, unit, hit);
    return true;
}

int PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                             std::span<RaycastHit> hits, LayerMask mask, TriggerQuery triggers) const {
    glm::vec3 unit;
    // The empty check protects AllRays, which reads the farthest entry of a full buffer, and an
    // empty buffer is full from the start.
    if (hits.empty() || !PrepareRay(direction, maxDistance, unit)) {
        return 0;
    }
    AllRays callback(*_impl, mask, triggers, hits, maxDistance);
    _impl->World->rayTest(ToBt(origin), ToBt(origin + unit * maxDistance), callback);
    const auto found = hits.first(static_cast<std::size_t>(callback.Count));
    for (RaycastHit& hit : found) {
        FinishHit(*_impl, origin, unit, hit);
    }
    // Sorting waits until FinishHit has run, because refining a box hit can shift its distance and
    // change the order.
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.Distance < b.Distance; });
    return callback.Count;
}

// Distance is how far the sphere's centre travels, not how far away the contact is. A sphere of
// radius 1 cast down from height 5 onto a floor at 0 reports about 4, with the point on the floor.
bool PhysicsWorld::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                              RaycastHit& hit, LayerMask mask, TriggerQuery triggers) const {
    glm::vec3 unit;
    if (!(radius > 0.0f) || !PrepareRay(direction, maxDistance, unit)) {
        return false;
    }
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * maxDistance));
    ClosestSweep callback(*_impl, mask, triggers);
    _impl->World->convexSweepTest(&sphere, from, to, callback);
    if (callback.Collider == NoSlotIndex) {
        return false;
    }
    const ColliderSlot& c = _impl->Colliders.At(callback.Collider);
    hit = {};
    hit.Collider = _impl->Colliders.HandleOf(callback.Collider);
    hit.User = c.User;
    hit.Body = c.Body;
    hit.Distance = callback.m_closestHitFraction * maxDistance;
    hit.Point = ToGlm(callback.Point);
    const btVector3 normal = callback.Normal.length2() > 0 ? callback.Normal.normalized() : callback.Normal;
    hit.Normal = ToGlm(normal);
    return true;
}

// Negative half extents are made positive and the rotation is normalised first. The broadphase is
// asked with the box's world bounds, which are larger than a rotated box, and the collector then
// tests the real shapes.
int PhysicsWorld::OverlapBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat rotation,
                             std::span<OverlapHit> hits, LayerMask mask, TriggerQuery triggers) const {
    if (hits.empty()) {
        return 0;
    }
    const btBoxShape box(ToBt(glm::abs(halfExtents)));
    const btTransform transform(ToBt(glm::normalize(rotation)), ToBt(center));
    btVector3 aabbMin;
    btVector3 aabbMax;
    box.getAabb(transform, aabbMin, aabbMax);
    OverlapCollector collector(*_impl, box, transform, mask, triggers, hits);
    _impl->Broadphase->aabbTest(aabbMin, aabbMax, collector);
    return collector.Count();
}

} // namespace Engine::Physics
