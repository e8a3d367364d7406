/*
 * Turns a collider component into world-space triangles appended to the caller's buffers.
 * AppendColliderTriangles finds the concrete type by dynamic_cast: boxes go to AppendBox, spheres
 * and capsules share AppendRound, and meshes are copied with their indices checked. Nothing is
 * cleared, so several colliders can be gathered in one pair of buffers, and each helper offsets
 * its indices by the number of vertices already there.
 */
#include "engine/physics/ColliderGeometry.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace Engine::Physics {

namespace {

// An axis-aligned box in the collider's frame, all six faces outward.
void AppendBox(const glm::mat4& toWorld, glm::vec3 c, glm::vec3 h, std::vector<glm::vec3>& vertices,
               std::vector<std::uint32_t>& indices) {
    // With 8 vertices already in the buffer, face {2, 6, 7} becomes {10, 14, 15}.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // Bits 0, 1 and 2 of i choose the +x, +y and +z side: corner 5 is (+x, −y, +z). The face table
    // below depends on this numbering.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner =
            c + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        vertices.emplace_back(toWorld * glm::vec4(corner, 1.0f));
    }
    // Two triangles per face, in the order +y, −y, −x, +x, −z, +z. The winding makes the normals
    // point outward, so keep the order within each triple.
    const std::uint32_t faces[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 1, 5}, {0, 5, 4}, {0, 4, 6}, {0, 6, 2},
                                        {1, 3, 7}, {1, 7, 5}, {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
    for (const auto& f : faces) {
        for (std::uint32_t v : f) {
            indices.push_back(base + v);
        }
    }
}

// A capsule (or, with half length 0, a sphere) about the local Y axis as a latitude-longitude
// hull: the caps are split at the equator and moved apart along the axis.
void AppendRound(const glm::mat4& toWorld, float radius, float halfLength, std::vector<glm::vec3>& vertices,
                 std::vector<std::uint32_t>& indices) {
    constexpr int Slices = 8;
    constexpr int Rings = 6; // even, so a ring sits on the equator
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (int ring = 0; ring <= Rings; ++ring) {
        // phi runs from the top pole (0) to the bottom pole (π). Rings 0 to 3 are shifted up by
        // halfLength and the rest down.
        const float phi = glm::pi<float>() * static_cast<float>(ring) / Rings;
        const float y = std::cos(phi) * radius + (ring <= Rings / 2 ? halfLength : -halfLength);
        const float r = std::sin(phi) * radius;
        for (int slice = 0; slice < Slices; ++slice) {
            const float theta = glm::two_pi<float>() * static_cast<float>(slice) / Slices;
            vertices.emplace_back(toWorld * glm::vec4(r * std::cos(theta), y, r * std::sin(theta), 1.0f));
        }
        // Without this second equator the lower cap would start a ring too late and the cylinder
        // would taper. A sphere skips it, as both rings would coincide.
        if (ring == Rings / 2 && halfLength > 0.0f) {
            // The same ring again at the bottom of the cylinder.
            for (int slice = 0; slice < Slices; ++slice) {
                const float theta = glm::two_pi<float>() * static_cast<float>(slice) / Slices;
                vertices.emplace_back(toWorld *
                                      glm::vec4(r * std::cos(theta), -halfLength, r * std::sin(theta), 1.0f));
            }
        }
    }
    // Counted from what was written: 7 rings (56 vertices) for a sphere, 8 (64) for a capsule.
    const auto ringCount = static_cast<std::uint32_t>((vertices.size() - base) / Slices);
    for (std::uint32_t ring = 0; ring + 1 < ringCount; ++ring) {
        for (std::uint32_t slice = 0; slice < Slices; ++slice) {
            // Wraps round, so the last slice joins the first: slice 7 is followed by 0.
            const std::uint32_t next = (slice + 1) % Slices;
            const std::uint32_t a = base + ring * Slices + slice;
            const std::uint32_t b = base + ring * Slices + next;
            const std::uint32_t c = base + (ring + 1) * Slices + slice;
            const std::uint32_t d = base + (ring + 1) * Slices + next;
            // Two outward-facing triangles per quad. At the poles one of them has practically no
            // area, since the whole ring falls on one point.
            indices.insert(indices.end(), {a, b, d, a, d, c});
        }
    }
}

// Rotation that carries the hull, built along Y, onto the capsule's axis: −90° about Z takes Y to
// X, and +90° about X takes Y to Z.
glm::mat4 AxisToY(CapsuleAxis axis) {
    switch (axis) {
    case CapsuleAxis::X:
        return glm::mat4_cast(glm::angleAxis(-glm::half_pi<float>(), glm::vec3(0, 0, 1)));
    case CapsuleAxis::Z:
        return glm::mat4_cast(glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0)));
    case CapsuleAxis::Y:
        break;
    }
    return glm::mat4(1.0f);
}

} // namespace

void AppendColliderTriangles(const Collider& collider, std::vector<glm::vec3>& vertices,
                             std::vector<std::uint32_t>& indices) {
    const glm::mat4& toWorld = collider.GetTransform().LocalToWorldMatrix();
    const glm::mat4 centred = glm::translate(toWorld, collider.Center());
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        // The box adds the centre to its corners itself, so it gets toWorld; passing centred would
        // apply the offset twice.
        AppendBox(toWorld, collider.Center(), glm::abs(box->Size()) * 0.5f, vertices, indices);
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        AppendRound(centred, sphere->Radius(), 0.0f, vertices, indices);
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        // Half the straight part: height 2 and radius 0.5 give 0.5. A height below two radii would
        // go negative and is cut to 0, which makes a sphere.
        const float half = std::max(capsule->Height() * 0.5f - capsule->Radius(), 0.0f);
        AppendRound(centred * AxisToY(capsule->Direction()), capsule->Radius(), half, vertices, indices);
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (const glm::vec3& v : mesh->Vertices()) {
            vertices.emplace_back(toWorld * glm::vec4(v, 1.0f));
        }
        const auto& source = mesh->Indices();
        const std::size_t count = mesh->Vertices().size();
        // One or two indices left over at the end are ignored.
        for (std::size_t i = 0; i + 2 < source.size(); i += 3) {
            // Bad triangles are skipped here; the collider itself reports its bad data.
            if (source[i] < count && source[i + 1] < count && source[i + 2] < count) {
                indices.insert(indices.end(), {base + source[i], base + source[i + 1], base + source[i + 2]});
            }
        }
    }
}

} // namespace Engine::Physics
