/*
 * Zeroes the hand's local pose, which puts it back on its parent.
 */
#include "game/hands/AimHand.h"

#include "engine/core/Transform.h"

namespace Hands {

void AimHand::ResetToInitialState() {
    GetTransform().SetLocalPosition(glm::vec3(0.0f));
    GetTransform().SetLocalEulerAngles(glm::vec3(0.0f));
}

} // namespace Hands
