#pragma once
// The fire hand's flame volume: a box overlap at the detector's place and turn, written into the
// caller's buffer without allocating.
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/physics/PhysicsTypes.h"

#include <glm/vec3.hpp>
#include <span>

namespace Engine::Physics {
class Collider;
}

namespace Hands {

class BoxHitDetector : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_halfExtends", &BoxHitDetector::_halfExtends).Field("_layers", &BoxHitDetector::_layers);
    }
    Engine::Result<void> Validate() const;

    // The number of colliders written, at most buffer.size().
    int Detect(std::span<Engine::Physics::Collider*> buffer) const;

    const glm::vec3& HalfExtends() const { return _halfExtends; }

private:
    glm::vec3 _halfExtends{0.5f};
    Engine::Physics::LayerMask _layers = Engine::Physics::AllLayers;
};

} // namespace Hands
