/*
 * Reports the colliders overlapping a box that is centred on this object and turned with it,
 * limited to the configured layers.
 */
#include "game/hands/BoxHitDetector.h"

#include "engine/core/Transform.h"
#include "engine/physics/SceneQueries.h"

#include <cmath>

namespace Hands {

Engine::Result<void> BoxHitDetector::Validate() const {
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(_halfExtends[i]) || _halfExtends[i] < 0.0f) {
            return Engine::Result<void>::Failure("_halfExtends must be 0 or more on every axis");
        }
    }
    return Engine::Result<void>::Success();
}

int BoxHitDetector::Detect(std::span<Engine::Physics::Collider*> buffer) const {
    const Engine::Transform& t = GetTransform();
    // The half-sizes are passed as they stand, so the object's scale does not change the box.
    return Engine::Physics::OverlapBox(t.Position(), _halfExtends, t.Rotation(), buffer, _layers);
}

} // namespace Hands
