/*
 * Answers scene queries with collider components. Each query first syncs the scene if it is dirty,
 * runs on the physics world into raw hits, then looks up the component behind each hit's user id
 * and drops ids that find none. Queries that fill a span return 0 for an empty one before any of
 * this. Raw hits of those queries go to static scratch buffers, so they are copied out before the
 * query returns.
 */
#include "engine/physics/SceneQueries.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Linecast.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"

#include <vector>

namespace Engine::Physics {

namespace {

// Reused between queries; they grow only when a caller brings a larger span than ever before.
std::vector<RaycastHit>& RayScratch(std::size_t size) {
    // RaycastAll and LinecastNonAlloc share this buffer, so raw hits last only until the next of
    // them runs.
    static std::vector<RaycastHit> scratch(64);
    if (scratch.size() < size) {
        scratch.resize(size);
    }
    return scratch;
}

std::vector<OverlapHit>& OverlapScratch(std::size_t size) {
    static std::vector<OverlapHit> scratch(64);
    if (scratch.size() < size) {
        scratch.resize(size);
    }
    return scratch;
}

PhysicsWorld& SyncedWorld() {
    if (PhysicsScene::IsDirty()) {
        PhysicsScene::SyncTransforms();
    }
    return PhysicsScene::World();
}

bool ToColliderHit(const RaycastHit& from, ColliderHit& to) {
    Collider* collider = PhysicsScene::FindCollider(from.User);
    if (collider == nullptr) {
        return false;
    }
    to.HitCollider = collider;
    to.Body = collider->AttachedRigidbody();
    to.Point = from.Point;
    to.Normal = from.Normal;
    to.Distance = from.Distance;
    return true;
}

// Packs the resolved hits to the front in their old order. With three raw hits and no component
// for the second, the first and third land in to[0] and to[1] and the result is 2. `to` must be at
// least as long as `from`.
int CopyHits(std::span<const RaycastHit> from, std::span<ColliderHit> to) {
    int written = 0;
    for (const RaycastHit& hit : from) {
        if (ToColliderHit(hit, to[static_cast<std::size_t>(written)])) {
            ++written;
        }
    }
    return written;
}

} // namespace

bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, ColliderHit& hit, LayerMask mask,
             TriggerQuery triggers) {
    RaycastHit raw;
    // Also false when the closest hit has no component; `hit` is left untouched on either failure.
    return SyncedWorld().Raycast(origin, direction, maxDistance, raw, mask, triggers) &&
           ToColliderHit(raw, hit);
}

int RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::span<ColliderHit> hits,
               LayerMask mask, TriggerQuery triggers) {
    if (hits.empty()) {
        return 0;
    }
    PhysicsWorld& world = SyncedWorld();
    auto& scratch = RayScratch(hits.size());
    // The scratch may be longer than the request: for 8 hits only the first 8 of its 64 elements
    // are offered, so the count fits the caller's span.
    const std::span<RaycastHit> raw(scratch.data(), hits.size());
    const int count = world.RaycastAll(origin, direction, maxDistance, raw, mask, triggers);
    return CopyHits(raw.first(static_cast<std::size_t>(count)), hits);
}

bool SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance, ColliderHit& hit,
                LayerMask mask, TriggerQuery triggers) {
    RaycastHit raw;
    return SyncedWorld().SphereCast(origin, radius, direction, maxDistance, raw, mask, triggers) &&
           ToColliderHit(raw, hit);
}

int OverlapBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat rotation, std::span<Collider*> out,
               LayerMask mask, TriggerQuery triggers) {
    if (out.empty()) {
        return 0;
    }
    PhysicsWorld& world = SyncedWorld();
    auto& scratch = OverlapScratch(out.size());
    const std::span<OverlapHit> raw(scratch.data(), out.size());
    const int count = world.OverlapBox(center, halfExtents, rotation, raw, mask, triggers);
    int written = 0;
    for (int i = 0; i < count; ++i) {
        if (Collider* c = PhysicsScene::FindCollider(raw[static_cast<std::size_t>(i)].User)) {
            out[static_cast<std::size_t>(written++)] = c;
        }
    }
    return written;
}

int LinecastNonAlloc(glm::vec3 pointA, glm::vec3 pointB, std::span<ColliderHit> hits, LayerMask mask) {
    if (hits.empty()) {
        return 0;
    }
    PhysicsWorld& world = SyncedWorld();
    auto& scratch = RayScratch(hits.size());
    const std::span<RaycastHit> raw(scratch.data(), hits.size());
    // The world as first argument selects the overload on raw hits, so this is not recursion.
    const int count = LinecastNonAlloc(world, pointA, pointB, raw, mask);
    return CopyHits(raw.first(static_cast<std::size_t>(count)), hits);
}

GameObject& FindObject(const ColliderHit& hit) {
    // Needs a hit filled by a successful query; a default ColliderHit has a null HitCollider.
    return hit.HitCollider->Owner();
}

GameObject& FindObject(const Collider& collider) {
    return collider.Owner();
}

} // namespace Engine::Physics
