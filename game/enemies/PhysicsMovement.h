#pragma once
// Drives a rigid body straight at the destination on the horizontal plane, leaving the vertical
// velocity to gravity, and turns the body towards where it goes.
#include "engine/core/Result.h"
#include "engine/core/Weak.h"
#include "game/core/Updatables.h"
#include "game/enemies/EnemyMovement.h"

namespace Engine::Physics {
class Rigidbody;
class Collider;
} // namespace Engine::Physics

namespace Enemies {

class PhysicsMovement : public EnemyMovement, public UpdateSys::IFixedUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        EnemyMovement::Describe(b);
        b.Field("_rigidbody", &PhysicsMovement::_rigidbody).Field("_collider", &PhysicsMovement::_collider);
    }
    Engine::Result<void> Validate() const;

    bool DestReached() const override { return _destReached; }
    void SetDestination(const glm::vec3& dest) override;
    void Move() override;
    void Stop() override;
    void DisablePhysics() override;

    void OnSystemFixedUpdate(float deltaTime) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetMoving(bool moving);
    void Arrive();
    void Turn(Engine::Physics::Rigidbody& body, const glm::vec3& dir, float maxStep);

    Engine::Weak<Engine::Physics::Rigidbody> _rigidbody;
    Engine::Weak<Engine::Physics::Collider> _collider;
    bool _destReached = false;
    glm::vec3 _dest{0.0f};
};

} // namespace Enemies
