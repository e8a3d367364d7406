#pragma once
// Mesh data on the CPU side. The procedural shapes are flat-shaded (every triangle has its own
// vertices and face normal) for the game's low-poly look. Sizes follow the usual unit shapes:
// box 1×1×1, sphere diameter 1, capsule height 2 diameter 1, cylinder height 2 diameter 1,
// cone height 1 base diameter 1, plane 10×10 in XZ facing +Y, quad 1×1 in XY facing +Z.
#include "engine/core/Result.h"
#include "engine/render/Bounds.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <string>
#include <vector>

namespace Engine::Render {

struct MeshData {
    std::vector<glm::vec3> Positions;
    std::vector<glm::vec3> Normals;
    std::vector<glm::vec2> Uvs;
    std::vector<std::uint32_t> Indices; // triangles, counter-clockwise seen from outside
    Bounds LocalBounds;
    // Optional per-vertex lists, empty or one entry per position: a colour multiplied into the
    // surface, and for skinned meshes four joints (indices into the skin) with their weights (sum 1).
    std::vector<glm::vec4> Colors;
    std::vector<glm::vec4> Joints;
    std::vector<glm::vec4> Weights;
};

namespace Shapes {
MeshData Box();
MeshData Sphere(int segments = 12, int rings = 8);
MeshData Capsule(int segments = 12, int rings = 4);
MeshData Cylinder(int segments = 12);
MeshData Cone(int segments = 12);
MeshData Plane(int subdivisions = 1);
MeshData Quad();
} // namespace Shapes

// A mesh as data files describe it: flat lists of xyz positions, triangle indices, and optionally
// xyz normals and uv pairs per vertex. Missing normals are made flat from the faces.
struct MeshDescription {
    std::span<const float> Positions;
    std::span<const std::uint32_t> Indices;
    std::span<const float> Normals;
    std::span<const float> Uvs;
};

// Fails saying which list is wrong and why.
Result<MeshData> BuildMesh(const MeshDescription& description);

// Splits shared vertices so each triangle gets its face normal.
MeshData Flatten(const MeshData& smooth);
Bounds ComputeBounds(std::span<const glm::vec3> positions);

} // namespace Engine::Render
