#pragma once
// How an enemy moves towards one destination and tells when it has arrived. The enemy drives it
// (SetDestination and Move on a chase, Stop when held or dead, Move when a hold ends,
// DisablePhysics at death); the body turns IsMoving into the animator's "IsMoving".
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/core/Stream.h"

#include <glm/vec3.hpp>

namespace Enemies {

class EnemyMovement : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_maxSpeed", &EnemyMovement::_maxSpeed)
            .Field("_stoppingDistance", &EnemyMovement::_stoppingDistance)
            .Field("_rotationSpeed", &EnemyMovement::_rotationSpeed);
    }

    // True while under way; subscribers get the current value, then each change.
    Engine::ValueStream<bool> IsMoving{false};

    virtual bool DestReached() const = 0;
    virtual float SpeedModifier() const { return _speedModifierBase; }
    virtual void SetSpeedModifier(float value) { _speedModifierBase = value; }
    virtual float CurrentSpeed() const { return _maxSpeed * SpeedModifier(); }
    virtual void SetDestination(const glm::vec3& dest) = 0;
    virtual void Move() = 0;
    virtual void Stop() = 0;
    virtual void DisablePhysics() = 0;

protected:
    // The checks both kinds make at load: speeds and distances are not negative.
    Engine::Result<void> ValidateTunables() const;

    float _maxSpeed = 0.0f;
    float _stoppingDistance = 0.0f;
    float _rotationSpeed = 15.0f;

private:
    float _speedModifierBase = 1.0f;
};

} // namespace Enemies
