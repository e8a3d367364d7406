#pragma once
// A loose piece of an enemy (armour plate, helmet) that rides on its body part, kinematic and
// without a collider, until the part breaks its shards off.
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/core/Weak.h"
#include "engine/physics/PhysicsTypes.h"

#include <glm/vec3.hpp>

namespace Engine::Physics {
class Rigidbody;
class Collider;
} // namespace Engine::Physics

namespace Enemies {

class EnemyShard : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_rigidbody", &EnemyShard::_rigidbody).Field("_collider", &EnemyShard::_collider);
    }
    Engine::Result<void> Validate() const;

    // On: a free physics body with its collider; off: kinematic, collider disabled.
    void TogglePhysics(bool state);
    void AddForce(const glm::vec3& force, Engine::Physics::ForceMode mode);
    void AddTorque(const glm::vec3& force, Engine::Physics::ForceMode mode);

    Engine::Physics::Rigidbody* Rigidbody() const { return _rigidbody.Get(); }

protected:
    void Awake() override;

private:
    Engine::Weak<Engine::Physics::Rigidbody> _rigidbody;
    Engine::Weak<Engine::Physics::Collider> _collider;
};

} // namespace Enemies
