#pragma once
// Queries over the physics scene that answer with collider components. None allocates in steady
// use; triggers are ignored unless asked for; only colliders on a layer of `mask` are seen.
// Component pointers in the results are valid until the end of the frame (a deferred destroy
// frees them then); keep a Weak<> to hold on longer.
#include "engine/physics/PhysicsTypes.h"

#include <span>

namespace Engine {
class GameObject;
}

namespace Engine::Physics {

class Collider;
class Rigidbody;

struct ColliderHit {
    Collider* HitCollider = nullptr;
    // The rigid body the collider is part of; null for a static collider.
    Rigidbody* Body = nullptr;
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};
    float Distance = 0.0f;
};

// Closest hit along the ray.
bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, ColliderHit& hit,
             LayerMask mask = AllLayers, TriggerQuery triggers = TriggerQuery::Ignore);
// Every collider along the ray, nearest first, at most hits.size(); returns the number written.
int RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::span<ColliderHit> hits,
               LayerMask mask = AllLayers, TriggerQuery triggers = TriggerQuery::Ignore);
// Closest collider swept by a sphere; colliders it overlaps at the start are missed.
bool SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance, ColliderHit& hit,
                LayerMask mask = AllLayers, TriggerQuery triggers = TriggerQuery::Ignore);
// Colliders overlapping the box, at most out.size() (which ones is unspecified when there are
// more); returns the number written.
int OverlapBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat rotation, std::span<Collider*> out,
               LayerMask mask = AllLayers, TriggerQuery triggers = TriggerQuery::Ignore);
// From pointA towards pointB, no farther than the distance between them; nearest first.
int LinecastNonAlloc(glm::vec3 pointA, glm::vec3 pointB, std::span<ColliderHit> hits,
                     LayerMask mask = AllLayers);

// The scene object behind a hit or collider: where a search for the game component behind it starts.
GameObject& FindObject(const ColliderHit& hit);
GameObject& FindObject(const Collider& collider);

} // namespace Engine::Physics
