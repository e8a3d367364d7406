#pragma once
// A raycast from one point to another that collects every hit into the caller's buffer.
#include "engine/physics/PhysicsWorld.h"

#include <span>

namespace Engine::Physics {

// From pointA towards pointB, no farther than the distance between them, against `mask`; writes
// at most hits.size() hits (the nearest, nearest first) and returns how many. Coinciding points
// find nothing.
int LinecastNonAlloc(const PhysicsWorld& world, glm::vec3 pointA, glm::vec3 pointB,
                     std::span<RaycastHit> hits, LayerMask mask = AllLayers);

} // namespace Engine::Physics
