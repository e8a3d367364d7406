#pragma once
// Physics helpers the game's hits use.
#include "engine/physics/SceneQueries.h"

#include <glm/vec3.hpp>
#include <span>

namespace Utility::PhysicsExt {

// All hits from pointA towards pointB, no farther than the distance between them, into `hits`;
// returns the number written. Allocates nothing.
inline int LinecastNonAlloc(const glm::vec3& pointA, const glm::vec3& pointB,
                            std::span<Engine::Physics::ColliderHit> hits,
                            Engine::Physics::LayerMask layerMask) {
    return Engine::Physics::LinecastNonAlloc(pointA, pointB, hits, layerMask);
}

} // namespace Utility::PhysicsExt
