#pragma once
// World-space triangles of a collider's shape, for baking navigation meshes and drawing debug
// lines. Round shapes are approximated by a few facets.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace Engine::Physics {

class Collider;

// Appends the collider's triangles (three indices per triangle, outward-facing) to the buffers.
void AppendColliderTriangles(const Collider& collider, std::vector<glm::vec3>& vertices,
                             std::vector<std::uint32_t>& indices);

} // namespace Engine::Physics
