#pragma once
// The muscle hit receiver on each ragdoll body's object, registered as "RagdollMuscle": whatever
// hits a body (a hand's push, a hydrant's jet) finds this on the collider's object and passes the
// hit on to the ragdoll that owns the body. The controller sets it up when it builds the bodies.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

#include <glm/glm.hpp>

namespace Engine::Ragdoll {

class RagdollController;

class RagdollMuscle : public Component {
public:
    // RagdollController::MuscleHit on this muscle's bone; nothing once the ragdoll is gone.
    void Hit(float unpin, glm::vec3 force, glm::vec3 position);

    RagdollController* Controller() const { return _controller.Get(); }
    int BoneIndex() const { return _bone; }

private:
    friend class RagdollController;
    Weak<RagdollController> _controller;
    int _bone = -1;
};

} // namespace Engine::Ragdoll
