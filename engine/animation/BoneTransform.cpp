/*
 * Turns authored Euler angles into the unit quaternions that poses hold.
 */
#include "engine/animation/BoneTransform.h"

#include <glm/trigonometric.hpp>

namespace Engine::Animation {

glm::quat QuatFromEulerDegrees(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat x = glm::angleAxis(r.x, glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::quat y = glm::angleAxis(r.y, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat z = glm::angleAxis(r.z, glm::vec3(0.0f, 0.0f, 1.0f));
    // A quaternion product applies its rightmost factor first, so z turns the bone before x and y.
    return glm::normalize(y * x * z);
}

} // namespace Engine::Animation
