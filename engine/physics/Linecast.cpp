/*
 * Turns the two points into an origin, an unnormalised direction and a separate length, and hands
 * them to RaycastAll.
 */
#include "engine/physics/Linecast.h"

namespace Engine::Physics {

int LinecastNonAlloc(const PhysicsWorld& world, glm::vec3 pointA, glm::vec3 pointB,
                     std::span<RaycastHit> hits, LayerMask mask) {
    const glm::vec3 delta = pointB - pointA;
    return world.RaycastAll(pointA, delta, glm::length(delta), hits, mask);
}

} // namespace Engine::Physics
