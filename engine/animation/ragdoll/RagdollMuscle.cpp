/*
 * Forwards a hit on one body to its controller through a weak reference, adding the stored bone
 * index.
 */
#include "engine/animation/ragdoll/RagdollMuscle.h"

#include "engine/animation/ragdoll/RagdollController.h"

namespace Engine::Ragdoll {

void RagdollMuscle::Hit(float unpin, glm::vec3 force, glm::vec3 position) {
    if (RagdollController* controller = _controller.Get()) {
        controller->MuscleHit(_bone, unpin, force, position);
    }
}

} // namespace Engine::Ragdoll
