#pragma once
// The aim point: a target object, a child of the Aim object, kept inside a box of half-size
// _radius around it (in the Aim object's local space). Aiming places it absolutely from where it
// was when the finger went down; its direction of travel is noted only on noticeable moves.
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/core/Weak.h"

#include <glm/vec3.hpp>

namespace Hands {

class Aim : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_target", &Aim::_target).Field("_radius", &Aim::_radius);
    }
    // The box's x and y half-sizes divide positions, so they must be above 0.
    Engine::Result<void> Validate() const;

    glm::vec3 TargetPosition() const;
    glm::vec3 TargetLocalPosition() const;
    const glm::vec3& TargetDirection() const { return _targetDirection; }
    // Stored normalised; a zero vector keeps the last direction.
    void SetTargetDirection(const glm::vec3& direction);

    // Moves the target to `worldPos`, clamped into the box, and forgets its travel.
    void SetWorldPosition(const glm::vec3& worldPos);
    glm::vec3 ClampByRadius(const glm::vec3& pos) const;
    void SaveLocalPos();
    // The target becomes the saved position plus `translation`, clamped into the box.
    void TranslateFromSavedPos(const glm::vec3& translation);
    // The target's local x and y as fractions of the box's half-size; z is 0.
    glm::vec3 GetNormalizedTargetPosition() const;

    const glm::vec3& Radius() const { return _radius; }

private:
    Engine::Weak<Engine::GameObject> _target;
    glm::vec3 _radius{1.0f};
    glm::vec3 _targetDirection{0.0f, -1.0f, 0.0f};
    glm::vec3 _savedPos{0.0f};
    glm::vec3 _lastPos{0.0f};
};

} // namespace Hands
