#pragma once
// The polyline a path tween follows: the points themselves for straight segments, or `resolution`
// samples per segment of a uniform Catmull-Rom curve through them, with the distance along it at
// every sample so the tween moves at constant speed.
#include "engine/tween/TweenTypes.h"

#include <glm/vec3.hpp>
#include <span>
#include <vector>

namespace Engine::Tween::Internal {

// Fills `samples` and `distances` (capacities are reused). Needs at least one point.
void BuildPath(std::span<const glm::vec3> points, PathType type, int resolution,
               std::vector<glm::vec3>& samples, std::vector<float>& distances);
// The point at `fraction` (clamped to [0, 1]) of the way along the polyline.
glm::vec3 PathPositionAt(const std::vector<glm::vec3>& samples, const std::vector<float>& distances,
                         float fraction);

} // namespace Engine::Tween::Internal
