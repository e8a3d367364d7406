/*
 * Builds triangle meshes from code shapes or from a loaded description. Shapes lay out quads or
 * revolve a profile, then pass through Flatten, which gives each triangle its own vertices and
 * face normal and computes the bounds. BuildMesh checks a description first, then flattens it if
 * it has no normals or keeps its shared vertices if it does. Winding is counterclockwise seen from
 * outside, and the flat normals depend on it.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <fmt/core.h>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace Engine::Render {
namespace {

// Corners go counterclockwise seen from the front, starting where the texture has (0, 0). For
// Quad, b - a = (1, 0, 0) and c - a = (1, 1, 0), whose cross product points to +Z, towards the
// viewer.
void AddQuadFace(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    // Must be read before the insert below, while the size is still the index of corner a.
    const auto base = static_cast<std::uint32_t>(m.Positions.size());
    m.Positions.insert(m.Positions.end(), {a, b, c, d});
    m.Uvs.insert(m.Uvs.end(), {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)});
    m.Indices.insert(m.Indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A surface of revolution around Y from a profile of (radius, height) points, bottom to top.
MeshData Revolve(std::span<const glm::vec2> profile, int segments, bool capBottom, bool capTop) {
    MeshData m;
    // The seam column is stored twice, at u = 0 and u = 1. Sharing it would squeeze the whole
    // texture backwards into the last strip.
    const int columns = segments + 1;
    for (std::size_t r = 0; r < profile.size(); ++r) {
        for (int s = 0; s < columns; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float angle = u * glm::two_pi<float>();
            // The minus on z turns the ring counterclockwise seen from above, which makes the a,
            // b, c order below face outward.
            m.Positions.emplace_back(std::cos(angle) * profile[r].x, profile[r].y,
                                     -std::sin(angle) * profile[r].x);
            // The profile needs at least two points, or this divides by zero.
            m.Uvs.emplace_back(u, static_cast<float>(r) / static_cast<float>(profile.size() - 1));
        }
    }
    for (std::size_t r = 0; r + 1 < profile.size(); ++r) {
        for (int s = 0; s < segments; ++s) {
            // With 8 segments there are 9 columns, so r = 1, s = 2 gives a = 11, b = 12, c = 21, d
            // = 20.
            const auto a = static_cast<std::uint32_t>(r * columns + s);
            const auto b = a + 1;
            const auto c = static_cast<std::uint32_t>((r + 1) * columns + s + 1);
            const auto d = c - 1;
            // Skip the degenerate triangle at a pole.
            if (profile[r].x > 0.0f) {
                m.Indices.insert(m.Indices.end(), {a, b, c});
            }
            // At a top pole c and d coincide, so this is the triangle dropped there; at a bottom
            // pole a and b do.
            if (profile[r + 1].x > 0.0f) {
                m.Indices.insert(m.Indices.end(), {a, c, d});
            }
        }
    }
    // Closes an end with a fan around a new centre vertex; ring holds radius and height. It adds
    // its own rim vertices because the cap maps the texture as a disc, unlike the side.
    auto cap = [&](const glm::vec2 ring, bool up) {
        const auto center = static_cast<std::uint32_t>(m.Positions.size());
        m.Positions.emplace_back(0.0f, ring.y, 0.0f);
        m.Uvs.emplace_back(0.5f, 0.5f);
        for (int s = 0; s < segments; ++s) {
            const float a0 = static_cast<float>(s) / static_cast<float>(segments) * glm::two_pi<float>();
            const float a1 = static_cast<float>(s + 1) / static_cast<float>(segments) * glm::two_pi<float>();
            const auto i = static_cast<std::uint32_t>(m.Positions.size());
            m.Positions.emplace_back(std::cos(a0) * ring.x, ring.y, -std::sin(a0) * ring.x);
            m.Positions.emplace_back(std::cos(a1) * ring.x, ring.y, -std::sin(a1) * ring.x);
            m.Uvs.emplace_back(0.5f + 0.5f * std::cos(a0), 0.5f + 0.5f * std::sin(a0));
            m.Uvs.emplace_back(0.5f + 0.5f * std::cos(a1), 0.5f + 0.5f * std::sin(a1));
            if (up) {
                m.Indices.insert(m.Indices.end(), {center, i, i + 1});
            } else {
                // Swapping the rim vertices turns the face downward for the bottom cap.
                m.Indices.insert(m.Indices.end(), {center, i + 1, i});
            }
        }
    };
    if (capBottom) {
        cap(profile.front(), false);
    }
    if (capTop) {
        cap(profile.back(), true);
    }
    // Normals and bounds don't exist until this step.
    return Flatten(m);
}

} // namespace

Bounds ComputeBounds(std::span<const glm::vec3> positions) {
    if (positions.empty()) {
        return {};
    }
    // Starting from a real point matters: a zeroed box would stretch to include the origin.
    Bounds b{positions[0], positions[0]};
    for (const glm::vec3& p : positions) {
        b.Min = glm::min(b.Min, p);
        b.Max = glm::max(b.Max, p);
    }
    return b;
}

// Moves the centre, then sums the absolute matrix columns scaled by the extents, which avoids
// transforming eight corners. Extents (1, 2, 3) turned 90 degrees about Z become (2, 1, 3). The
// result's w is ignored, so the matrix must be affine.
Bounds TransformBounds(const Bounds& local, const glm::mat4& world) {
    const glm::vec3 center = glm::vec3(world * glm::vec4(local.Center(), 1.0f));
    const glm::vec3 e = local.Extents();
    glm::vec3 extents(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        extents += glm::abs(glm::vec3(world[axis])) * e[axis];
    }
    return Bounds{center - extents, center + extents};
}

// Copies vertices out per triangle so that neighbours share none and shading stays flat; a box
// goes from 24 vertices to 36. Indices must already be in range, as they are used unchecked.
MeshData Flatten(const MeshData& smooth) {
    MeshData flat;
    // Integer division drops a trailing partial triangle: 8 indices give 6.
    const std::size_t count = smooth.Indices.size() / 3 * 3;
    flat.Positions.reserve(count);
    flat.Normals.reserve(count);
    flat.Uvs.reserve(count);
    flat.Indices.reserve(count);
    const bool hasUvs = smooth.Uvs.size() == smooth.Positions.size();
    for (std::size_t t = 0; t < count; t += 3) {
        const glm::vec3 a = smooth.Positions[smooth.Indices[t]];
        const glm::vec3 b = smooth.Positions[smooth.Indices[t + 1]];
        const glm::vec3 c = smooth.Positions[smooth.Indices[t + 2]];
        const glm::vec3 cross = glm::cross(b - a, c - a);
        const float length = glm::length(cross);
        // A triangle with no area has no direction, and dividing by its zero length would give
        // NaN.
        const glm::vec3 normal = length > 0.0f ? cross / length : glm::vec3(0.0f, 1.0f, 0.0f);
        for (std::size_t k = 0; k < 3; ++k) {
            const std::uint32_t source = smooth.Indices[t + k];
            // Taken before the push, so it is the index of the vertex about to be added; the
            // output indices simply count up from 0.
            flat.Indices.push_back(static_cast<std::uint32_t>(flat.Positions.size()));
            flat.Positions.push_back(smooth.Positions[source]);
            flat.Normals.push_back(normal);
            flat.Uvs.push_back(hasUvs ? smooth.Uvs[source] : glm::vec2(0.0f));
        }
    }
    flat.LocalBounds = ComputeBounds(flat.Positions);
    return flat;
}

namespace Shapes {

// A unit cube centred on the origin. Faces don't share corners, so each carries the full texture.
MeshData Box() {
    MeshData m;
    const float h = 0.5f;
    AddQuadFace(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});     // +Z
    AddQuadFace(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}); // -Z
    AddQuadFace(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h});     // +X
    AddQuadFace(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}); // -X
    AddQuadFace(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h});     // +Y
    AddQuadFace(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}); // -Y
    return Flatten(m);
}

MeshData Sphere(int segments, int rings) {
    // Three segments and two rings are the fewest that enclose a volume.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<glm::vec2> profile;
    for (int r = 0; r <= rings; ++r) {
        const float a =
            -glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        // The poles are set to exactly zero because a float cosine of half pi isn't, and Revolve
        // tests the radius against zero to drop pole triangles.
        profile.emplace_back(r == 0 || r == rings ? 0.0f : 0.5f * std::cos(a), 0.5f * std::sin(a));
    }
    return Revolve(profile, segments, false, false);
}

MeshData Capsule(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    std::vector<glm::vec2> profile;
    for (int r = 0; r <= rings; ++r) { // lower half sphere, centre at y = -0.5
        const float a = -glm::half_pi<float>() +
                        glm::half_pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        profile.emplace_back(r == 0 ? 0.0f : 0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a));
    }
    for (int r = 0; r <= rings; ++r) { // upper half sphere, centre at y = 0.5
        const float a = glm::half_pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        profile.emplace_back(r == rings ? 0.0f : 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
    }
    return Revolve(profile, segments, false, false);
}

MeshData Cylinder(int segments) {
    const glm::vec2 profile[] = {{0.5f, -1.0f}, {0.5f, 1.0f}};
    return Revolve(profile, std::max(segments, 3), true, true);
}

MeshData Cone(int segments) {
    // The base sits at y = 0 rather than being centred. The tip's zero radius makes Revolve emit
    // one triangle per segment, and it needs no cap.
    const glm::vec2 profile[] = {{0.5f, 0.0f}, {0.0f, 1.0f}};
    return Revolve(profile, std::max(segments, 3), true, false);
}

MeshData Plane(int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    MeshData m;
    // The plane is always 10 by 10 units; 4 subdivisions give cells of 2.5, each showing the whole
    // texture.
    const float step = 10.0f / static_cast<float>(subdivisions);
    for (int z = 0; z < subdivisions; ++z) {
        for (int x = 0; x < subdivisions; ++x) {
            const float x0 = -5.0f + step * static_cast<float>(x);
            const float z0 = -5.0f + step * static_cast<float>(z);
            // Starting from the larger z makes the face point to +Y.
            AddQuadFace(m, {x0, 0, z0 + step}, {x0 + step, 0, z0 + step}, {x0 + step, 0, z0}, {x0, 0, z0});
        }
    }
    return Flatten(m);
}

MeshData Quad() {
    MeshData m;
    AddQuadFace(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0});
    return Flatten(m);
}

} // namespace Shapes

// Checks run from sizes to contents, so later code can index freely; the first problem found ends
// the build with a message naming the list at fault.
Result<MeshData> BuildMesh(const MeshDescription& d) {
    using R = Result<MeshData>;
    if (d.Positions.empty() || d.Positions.size() % 3 != 0) {
        return R::Failure(fmt::format(
            "positions: expected a non-empty list of x, y, z triples, got {} numbers", d.Positions.size()));
    }
    const std::size_t vertexCount = d.Positions.size() / 3;
    if (d.Indices.empty() || d.Indices.size() % 3 != 0) {
        return R::Failure(
            fmt::format("indices: expected a non-empty list of triangles, got {} indices", d.Indices.size()));
    }
    for (std::size_t i = 0; i < d.Indices.size(); ++i) {
        // Flatten would otherwise read past the end of the positions.
        if (d.Indices[i] >= vertexCount) {
            return R::Failure(fmt::format("indices[{}]: vertex {} does not exist ({} vertices)", i,
                                          d.Indices[i], vertexCount));
        }
    }
    if (!d.Normals.empty() && d.Normals.size() != d.Positions.size()) {
        return R::Failure(fmt::format("normals: expected {} numbers (one x, y, z per vertex), got {}",
                                      d.Positions.size(), d.Normals.size()));
    }
    if (!d.Uvs.empty() && d.Uvs.size() != vertexCount * 2) {
        return R::Failure(fmt::format("uvs: expected {} numbers (one u, v per vertex), got {}",
                                      vertexCount * 2, d.Uvs.size()));
    }
    for (float f : d.Positions) {
        // A single infinity or NaN could spoil the bounds and the computed normals.
        if (!std::isfinite(f)) {
            return R::Failure("positions: contains a number that is not finite");
        }
    }
    MeshData m;
    for (std::size_t v = 0; v < vertexCount; ++v) {
        m.Positions.emplace_back(d.Positions[v * 3], d.Positions[v * 3 + 1], d.Positions[v * 3 + 2]);
        if (!d.Uvs.empty()) {
            m.Uvs.emplace_back(d.Uvs[v * 2], d.Uvs[v * 2 + 1]);
        }
    }
    m.Indices.assign(d.Indices.begin(), d.Indices.end());
    // Without normals the mesh becomes flat-shaded, and Flatten also fills in missing uvs and the
    // bounds.
    if (d.Normals.empty()) {
        return R::Success(Flatten(m));
    }
    for (std::size_t v = 0; v < vertexCount; ++v) {
        glm::vec3 n(d.Normals[v * 3], d.Normals[v * 3 + 1], d.Normals[v * 3 + 2]);
        const float length = glm::length(n);
        // Given normals are brought to unit length; a zero or non-finite one becomes straight up
        // instead of spreading NaN.
        m.Normals.push_back(length > 0.0f && std::isfinite(length) ? n / length
                                                                   : glm::vec3(0.0f, 1.0f, 0.0f));
    }
    // Keeps one uv per vertex, matching what Flatten returns.
    if (m.Uvs.empty()) {
        m.Uvs.assign(vertexCount, glm::vec2(0.0f));
    }
    m.LocalBounds = ComputeBounds(m.Positions);
    return R::Success(std::move(m));
}

} // namespace Engine::Render
