/*
 * Maintains an orthonormal listener basis and projects world positions onto it, ignoring
 * non-finite input so that the last good pose survives.
 */
#include "engine/audio/ListenerSpace.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Engine::Audio {
namespace {
bool IsFinite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

void ListenerSpace::SetPose(glm::vec3 position, glm::vec3 forward, glm::vec3 up) {
    if (IsFinite(position)) {
        _position = position;
    }
    if (!IsFinite(forward) || !IsFinite(up)) {
        return;
    }
    const glm::vec3 right = glm::cross(forward, up);
    const float rightLength = glm::length(right);
    if (glm::length(forward) < 1e-6f || rightLength < 1e-6f) {
        return;
    }
    _forward = glm::normalize(forward);
    // Forward and up may not be perpendicular, so the cross product's length can differ from 1.
    _right = right / rightLength;
    _up = glm::cross(_right, _forward); // re-orthogonalised
}

glm::vec3 ListenerSpace::ToListener(glm::vec3 world, float spatialBlend) const {
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    if (blend <= 0.0f || !IsFinite(world)) {
        return glm::vec3(0.0f);
    }
    const glm::vec3 offset = world - _position;
    // With the default pose, (3, 0, -4) stays as it is, 5 units away; blend 0.5 makes it (1.5, 0,
    // -2), 2.5 away and therefore louder.
    const glm::vec3 local{glm::dot(offset, _right), glm::dot(offset, _up), -glm::dot(offset, _forward)};
    return local * blend;
}

} // namespace Engine::Audio
