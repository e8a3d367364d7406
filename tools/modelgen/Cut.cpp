/*
 * Cuts solids along planes and closes the openings, so that each fragment is a solid of its own.
 * CutIntoPieces runs Clip once per plane for every combination of sides, feeding each result into
 * the next cut. Clip takes the mesh apart into triangles, keeps the part where dot(normal, p) <=
 * offset, and covers the hole with a fan built from the points on the plane.
 */
#include "tools/modelgen/Cut.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <tuple>
#include <utility>

namespace ModelGen {

namespace {

struct Face {
    std::vector<glm::vec3> Points;
    glm::vec4 Color{1.0f};
};

// Each triangle takes the colour of its first vertex, so colours that blend across a triangle
// become flat.
std::vector<Face> Faces(const Geometry& g) {
    std::vector<Face> faces;
    const auto& v = g.Vertices();
    const auto& idx = g.Indices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        faces.push_back(
            {{v[idx[i]].Position, v[idx[i + 1]].Position, v[idx[i + 2]].Position}, v[idx[i]].Color});
    }
    return faces;
}

// Where the edge crosses the plane, worked out from the edge's ends in a fixed order, so the two
// faces that share the edge find the very same point and the cap closes on it.
glm::vec3 Crossing(glm::vec3 a, glm::vec3 b, float da, float db) {
    if (std::tie(b.x, b.y, b.z) < std::tie(a.x, a.y, a.z)) {
        std::swap(a, b);
        std::swap(da, db);
    }
    // The distances have opposite signs, so the divisor can't be zero. With da = -1 and db = 3 the
    // factor is -1 / -4 = 0.25, a quarter of the way from a to b.
    return a + (b - a) * (da / (da - db));
}

} // namespace

Geometry Clip(const Geometry& solid, const Plane& plane, const glm::vec4& capColor) {
    Geometry out;
    if (solid.Skinned()) {
        out.SetSkin(solid.CurrentSkin());
    }
    std::vector<glm::vec3> cut;
    auto distance = [&](const glm::vec3& p) { return glm::dot(plane.Normal, p) - plane.Offset; };
    // Crossings closer than a couple of grid steps are one point: an earlier cut's corner can be
    // reached through two edges that land a step apart, which would leave a sliver of a hole.
    std::vector<glm::vec3> crossings;
    auto weld = [&](const glm::vec3& p) {
        for (const glm::vec3& q : crossings) {
            if (glm::length(q - p) < 2.5e-4f) {
                return q;
            }
        }
        crossings.push_back(p);
        return p;
    };
    for (const Face& face : Faces(solid)) {
        std::vector<glm::vec3> kept;
        const std::size_t n = face.Points.size();
        for (std::size_t i = 0; i < n; ++i) {
            const glm::vec3& a = face.Points[i];
            const glm::vec3& b = face.Points[(i + 1) % n];
            const float da = distance(a);
            const float db = distance(b);
            // Points exactly on the plane are kept, whichever side is being cut, so neighbouring
            // pieces meet there.
            if (da <= 0.0f) {
                kept.push_back(a);
            }
            if ((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f)) {
                const glm::vec3 p = weld(Crossing(a, b, da, db));
                kept.push_back(p);
                cut.push_back(p);
            } else if (da == 0.0f) {
                // A corner on the plane belongs to the cap's outline too. Only a is tested,
                // because b gets its turn as the next a.
                cut.push_back(a);
            }
        }
        // A triangle that is outside or only touches the plane leaves fewer than three points and
        // disappears.
        if (kept.size() >= 3) {
            out.SetColor(face.Color);
            out.AddPolygon(kept);
        }
    }
    if (cut.size() < 3 || out.Empty()) {
        return out;
    }
    // The cap: the cut points in order round their middle, fanned from it.
    glm::vec3 middle(0.0f);
    for (const glm::vec3& p : cut) {
        middle += p;
    }
    middle /= static_cast<float>(cut.size());
    const glm::vec3 n = glm::normalize(plane.Normal);
    // The helper must not be parallel to the normal, or the cross product would be zero and
    // normalizing it would fail; a vertical normal therefore takes the x axis.
    const glm::vec3 helper = std::abs(n.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(helper, n));
    const glm::vec3 w = glm::cross(n, u);
    std::vector<std::pair<float, glm::vec3>> ring;
    for (const glm::vec3& p : cut) {
        ring.emplace_back(std::atan2(glm::dot(p - middle, w), glm::dot(p - middle, u)), p);
    }
    // Neighbouring triangles both report their shared crossing, so points repeat; the coordinate
    // tie-break gives a fixed order. Sorting by angle suits outlines that can be seen whole from
    // their middle, not deeply hollow ones.
    std::sort(ring.begin(), ring.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) {
            return a.first < b.first;
        }
        return std::tie(a.second.x, a.second.y, a.second.z) < std::tie(b.second.x, b.second.y, b.second.z);
    });
    out.SetColor(capColor);
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const std::array<glm::vec3, 3> tri{middle, ring[i].second, ring[(i + 1) % ring.size()].second};
        // The kept half lies behind the plane, so the cap faces along n.
        out.AddPolygon(tri, n);
    }
    return out;
}

std::vector<Geometry> CutIntoPieces(std::span<const Geometry> parts, std::span<const Plane> planes,
                                    const glm::vec4& capColor) {
    std::vector<Geometry> pieces;
    const std::size_t cells = std::size_t{1} << planes.size();
    for (std::size_t cell = 0; cell < cells; ++cell) {
        Geometry piece;
        for (const Geometry& part : parts) {
            Geometry fragment = part;
            for (std::size_t k = 0; k < planes.size() && !fragment.Empty(); ++k) {
                // Bit k of the cell picks the side of plane k. With two planes, cell 2 (binary 10)
                // is inside plane 0 and beyond plane 1; negating normal and offset turns <= into
                // >=.
                const bool outside = (cell >> k) & 1u;
                const Plane side = outside ? Plane{-planes[k].Normal, -planes[k].Offset} : planes[k];
                fragment = Clip(fragment, side, capColor);
            }
            if (!fragment.Empty()) {
                // Fragments of all parts in the same cell become one piece, so a horn breaks off
                // with its part of the helmet.
                piece.Append(fragment);
            }
        }
        if (!piece.Empty()) {
            pieces.push_back(std::move(piece));
        }
    }
    return pieces;
}

} // namespace ModelGen
