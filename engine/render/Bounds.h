#pragma once
// Axis-aligned bounds in local or world space.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Engine::Render {

struct Bounds {
    glm::vec3 Min{0.0f};
    glm::vec3 Max{0.0f};

    glm::vec3 Center() const { return (Min + Max) * 0.5f; }
    glm::vec3 Extents() const { return (Max - Min) * 0.5f; }
};

// The world bounds of local bounds placed by `world` (encloses the transformed box).
Bounds TransformBounds(const Bounds& local, const glm::mat4& world);

} // namespace Engine::Render
