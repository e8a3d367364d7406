/*
 * Builds flat-shaded triangle meshes and the solids made from them. The shape functions work out
 * points in a local frame and hand them to AddPolygon, which transforms and snaps them and cuts a
 * fan; AddTriangle adds normal, colour and joints, and AddVertex reuses an identical vertex or
 * stores a new one. Transform, colour and skin rule are read from the Geometry as each face is
 * added, so they must be set before a shape is built. The weld map finds stored vertices by their
 * values, so the calls that move or append vertices empty it.
 */
#include "tools/modelgen/Geometry.h"

#include "tools/modelgen/Quantize.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <numbers>

namespace ModelGen {

namespace {

constexpr float Tau = 2.0f * std::numbers::pi_v<float>;

// Sums over all edges, so the direction holds even when the first three points lie on one line.
// The length is twice the area, not 1; the caller needs only the sign against a hint.
glm::vec3 NewellNormal(std::span<const glm::vec3> points) {
    glm::vec3 n(0.0f);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const glm::vec3& a = points[i];
        const glm::vec3& b = points[(i + 1) % points.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

std::uint32_t Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

// The slots are reset first because AddTriangle reuses one vertex for three corners, and so that
// the early returns below leave a single joint with full weight.
void SkinRule::Apply(Vertex& vertex) const {
    vertex.Joints = {Joints[0], 0, 0, 0};
    vertex.Weights = {1.0f, 0.0f, 0.0f, 0.0f};
    const float t = glm::dot(vertex.Position - Origin, Axis);
    std::size_t segment = 0;
    // Counts the boundaries at or below `t`: with boundaries 1 and 2, t = 1.5 gives segment 1 and
    // t = 2 gives segment 2, the reason Joints needs one entry more.
    while (segment < Boundaries.size() && t >= Boundaries[segment]) {
        ++segment;
    }
    vertex.Joints[0] = Joints[segment];
    if (Blend <= 0.0f) {
        return;
    }
    // The first boundary closer than Blend decides alone; where two blend zones overlap, the lower
    // boundary wins.
    for (std::size_t k = 0; k < Boundaries.size(); ++k) {
        const float d = t - Boundaries[k];
        if (std::abs(d) >= Blend) {
            continue;
        }
        // Share of the joint past the boundary, in quarters.
        const float upper = std::round((0.5f + 0.5f * d / Blend) * 4.0f) / 4.0f;
        if (upper <= 0.0f || upper >= 1.0f) {
            return;
        }
        // The heavier joint goes in slot 0. Half a Blend past the boundary, upper is 0.75: joint k
        // + 1 leads with 0.75 and joint k gets 0.25. Half a Blend before it, the two swap.
        const bool upperLeads = upper >= 0.5f;
        vertex.Joints = {upperLeads ? Joints[k + 1] : Joints[k], upperLeads ? Joints[k] : Joints[k + 1], 0,
                         0};
        vertex.Weights = {upperLeads ? upper : 1.0f - upper, upperLeads ? 1.0f - upper : upper, 0.0f, 0.0f};
        return;
    }
}

// Corners are compared after snapping, so neighbours that land on one position count once. Lathe
// relies on this: a quad with one side on the axis comes out as a triangle, and one left with two
// corners is dropped.
void Geometry::AddPolygon(std::span<const glm::vec3> points) {
    std::vector<glm::vec3> world;
    world.reserve(points.size());
    for (const glm::vec3& p : points) {
        const glm::vec3 q = SnapPosition(glm::vec3(_transform * glm::vec4(p, 1.0f)));
        if (world.empty() || q != world.back()) {
            world.push_back(q);
        }
    }
    while (world.size() > 1 && world.front() == world.back()) {
        world.pop_back();
    }
    if (world.size() < 3) {
        return;
    }
    // A fan around corner 0, right only for convex outlines: four corners give (0, 1, 2) and (0,
    // 2, 3).
    for (std::size_t i = 1; i + 1 < world.size(); ++i) {
        AddTriangle(world[0], world[i], world[i + 1]);
    }
}

// The hint is compared with the untransformed points, so it belongs to local space and need not be
// unit length. A mirroring transform (negative determinant) reverses the winding by itself, so the
// points are reversed only when exactly one of the two holds: facing away, or mirrored.
void Geometry::AddPolygon(std::span<const glm::vec3> points, const glm::vec3& outwardHintLocal) {
    const bool mirrored = glm::determinant(glm::mat3(_transform)) < 0.0f;
    const bool facesAway = glm::dot(NewellNormal(points), outwardHintLocal) < 0.0f;
    if (facesAway == mirrored) {
        AddPolygon(points);
        return;
    }
    std::vector<glm::vec3> reversed(points.rbegin(), points.rend());
    AddPolygon(reversed);
}

void Geometry::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    // The length is twice the triangle's area. Slivers leave before a vertex is stored, which also
    // keeps the division below away from zero.
    const glm::vec3 cross = glm::cross(b - a, c - a);
    const float length = glm::length(cross);
    if (length < 1e-10f) {
        return;
    }
    const glm::vec3 n = cross / length;
    Vertex v;
    v.Normal = {SnapUnit(n.x), SnapUnit(n.y), SnapUnit(n.z)};
    v.Color = _color;
    std::array<std::uint32_t, 3> corner{};
    const std::array<glm::vec3, 3> positions{a, b, c};
    for (int i = 0; i < 3; ++i) {
        v.Position = positions[i];
        _skin.Apply(v);
        corner[i] = AddVertex(v);
    }
    _indices.insert(_indices.end(), corner.begin(), corner.end());
}

// The key is 18 words: three for position, three for normal, and colour, joint and weight for each
// of four slots. With the normal in it, faces that meet at an angle keep separate vertices and
// stay flat.
std::uint32_t Geometry::AddVertex(const Vertex& vertex) {
    std::vector<std::uint32_t> key;
    key.reserve(18);
    for (int i = 0; i < 3; ++i) {
        key.push_back(Bits(vertex.Position[i]));
    }
    for (int i = 0; i < 3; ++i) {
        key.push_back(Bits(vertex.Normal[i]));
    }
    for (int i = 0; i < 4; ++i) {
        key.push_back(Bits(vertex.Color[i]));
        key.push_back(vertex.Joints[static_cast<std::size_t>(i)]);
        key.push_back(Bits(vertex.Weights[i]));
    }
    const auto [it, added] = _weld.try_emplace(std::move(key), static_cast<std::uint32_t>(_vertices.size()));
    if (added) {
        _vertices.push_back(vertex);
    }
    return it->second;
}

void Geometry::Append(const Geometry& other) {
    const auto offset = static_cast<std::uint32_t>(_vertices.size());
    _vertices.insert(_vertices.end(), other._vertices.begin(), other._vertices.end());
    for (const std::uint32_t index : other._indices) {
        _indices.push_back(index + offset);
    }
    _skinned = _skinned || other._skinned;
    _weld.clear(); // welding only within one build; appended parts keep their own vertices
}

// Joints and weights stay as worked out at the old position. The weld keys hold old positions too;
// if kept, a later face there would be joined to a vertex that has moved away.
void Geometry::Translate(const glm::vec3& offset) {
    for (Vertex& v : _vertices) {
        v.Position = SnapPosition(v.Position + offset);
    }
    _weld.clear();
}

glm::vec3 Geometry::BoundsMin() const {
    glm::vec3 m(0.0f);
    for (std::size_t i = 0; i < _vertices.size(); ++i) {
        m = i == 0 ? _vertices[i].Position : glm::min(m, _vertices[i].Position);
    }
    return m;
}

glm::vec3 Geometry::BoundsMax() const {
    glm::vec3 m(0.0f);
    for (std::size_t i = 0; i < _vertices.size(); ++i) {
        m = i == 0 ? _vertices[i].Position : glm::max(m, _vertices[i].Position);
    }
    return m;
}

// Points are scaled, then turned, then moved: position (1, 0, 0) with scale 2 and no turn sends
// (1, 0, 0) to (3, 0, 0).
glm::mat4 Place(const glm::vec3& position, const glm::vec3& eulerDegrees, const glm::vec3& scale) {
    const glm::vec3 r = glm::radians(eulerDegrees);
    // Z, then X, then Y, as the engine applies Euler angles.
    const glm::quat q = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                        glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(q) * glm::scale(glm::mat4(1.0f), scale);
}

namespace Shapes {

void Box(Geometry& g, const glm::vec3& size, float bevel) {
    const glm::vec3 h = size * 0.5f;
    // Stopping at 0.9 of the smallest half size leaves each face some width: size (2, 2, 1) with
    // bevel 0.6 gives 0.45.
    const float b = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}) * 0.9f);
    // The corner point of sign s that lies on the face across axis a.
    auto point = [&](int a, const glm::ivec3& s) {
        // Full half size along axis a, less the bevel along the other two: half size 1, bevel 0.1
        // and s = (1, 1, 1) on axis 0 give (1, 0.9, 0.9).
        glm::vec3 p;
        for (int i = 0; i < 3; ++i) {
            p[i] = static_cast<float>(s[i]) * (i == a ? h[i] : h[i] - b);
        }
        return p;
    };
    for (int a = 0; a < 3; ++a) {
        const int u = (a + 1) % 3;
        const int v = (a + 2) % 3;
        for (int sa = -1; sa <= 1; sa += 2) {
            std::array<glm::vec3, 4> face;
            const std::array<std::array<int, 2>, 4> corners{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
            for (std::size_t k = 0; k < 4; ++k) {
                glm::ivec3 s(0);
                s[a] = sa;
                s[u] = corners[k][0];
                s[v] = corners[k][1];
                face[k] = point(a, s);
            }
            glm::vec3 hint(0.0f);
            hint[a] = static_cast<float>(sa);
            g.AddPolygon(face, hint);
        }
    }
    if (b <= 0.0f) {
        return;
    }
    for (int a = 0; a < 3; ++a) {
        for (int c = a + 1; c < 3; ++c) {
            // The axis the edge runs along: axes 0 and 1 leave 2.
            const int d = 3 - a - c;
            for (int sa = -1; sa <= 1; sa += 2) {
                for (int sc = -1; sc <= 1; sc += 2) {
                    glm::ivec3 lo(0);
                    lo[a] = sa;
                    lo[c] = sc;
                    lo[d] = -1;
                    glm::ivec3 hi = lo;
                    hi[d] = 1;
                    const std::array<glm::vec3, 4> face{point(a, lo), point(a, hi), point(c, hi),
                                                        point(c, lo)};
                    glm::vec3 hint(0.0f);
                    hint[a] = static_cast<float>(sa);
                    hint[c] = static_cast<float>(sc);
                    g.AddPolygon(face, hint);
                }
            }
        }
    }
    for (int sx = -1; sx <= 1; sx += 2) {
        for (int sy = -1; sy <= 1; sy += 2) {
            for (int sz = -1; sz <= 1; sz += 2) {
                const glm::ivec3 s(sx, sy, sz);
                const std::array<glm::vec3, 3> face{point(0, s), point(1, s), point(2, s)};
                g.AddPolygon(face, glm::vec3(s));
            }
        }
    }
}

void Frustum(Geometry& g, float r0, float r1, float y0, float y1, int segments) {
    // Starting and ending on the axis makes both end discs ordinary bands, so Lathe adds no caps.
    // With r1 = 0 the top band has no area and AddPolygon drops it.
    const std::array<glm::vec2, 4> profile{glm::vec2(0.0f, y0), glm::vec2(r0, y0), glm::vec2(r1, y1),
                                           glm::vec2(0.0f, y1)};
    Lathe(g, profile, segments);
}

void Lathe(Geometry& g, std::span<const glm::vec2> profile, int segments, std::span<const glm::vec4> colors) {
    // Offset by half a step so four or eight segments give faces square to the axes.
    auto ring = [&](const glm::vec2& p, int i) {
        const float angle = Tau * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
        return glm::vec3(p.x * std::cos(angle), p.y, p.x * std::sin(angle));
    };
    for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
        if (!colors.empty()) {
            g.SetColor(colors[std::min(k, colors.size() - 1)]);
        }
        const glm::vec2 a = profile[k];
        const glm::vec2 b = profile[k + 1];
        const glm::vec2 along = b - a;
        for (int i = 0; i < segments; ++i) {
            const float mid = Tau * (static_cast<float>(i) + 1.0f) / static_cast<float>(segments);
            // The profile step turned a quarter to its right, so the solid must lie to the left of
            // the profile: a step straight up faces away from the axis, a step outwards faces
            // down.
            const glm::vec3 hint(along.y * std::cos(mid), -along.x, along.y * std::sin(mid));
            const std::array<glm::vec3, 4> quad{ring(a, i), ring(a, i + 1), ring(b, i + 1), ring(b, i)};
            g.AddPolygon(quad, hint);
        }
    }
    auto cap = [&](const glm::vec2& p, float facing) {
        if (p.x <= 0.0f) {
            return;
        }
        std::vector<glm::vec3> disc;
        for (int i = 0; i < segments; ++i) {
            disc.push_back(ring(p, i));
        }
        g.AddPolygon(disc, glm::vec3(0.0f, facing, 0.0f));
    };
    if (profile.size() >= 2 && profile.front() != profile.back()) {
        if (!colors.empty()) {
            g.SetColor(colors.front());
        }
        cap(profile.front(), profile[1].y >= profile[0].y ? -1.0f : 1.0f);
        if (!colors.empty()) {
            g.SetColor(colors[std::min(profile.size() - 2, colors.size() - 1)]);
        }
        cap(profile.back(), profile.back().y >= profile[profile.size() - 2].y ? 1.0f : -1.0f);
    }
}

void Sphere(Geometry& g, float radius, int segments, int rings) {
    std::vector<glm::vec2> profile;
    for (int k = 0; k <= rings; ++k) {
        const float phi = std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(rings);
        // The pole radius is set to exactly 0, since the sine of a rounded pi is not. The end
        // bands then collapse to triangles.
        profile.emplace_back(k == 0 || k == rings ? 0.0f : radius * std::sin(phi), -radius * std::cos(phi));
    }
    Lathe(g, profile, segments);
}

void Rock(Geometry& g, float radius, float roughness, std::uint32_t seed) {
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<glm::vec3> points{{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                  {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (glm::vec3& p : points) {
        p = glm::normalize(p);
    }
    std::vector<std::array<std::size_t, 3>> faces{
        {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    std::map<std::pair<std::size_t, std::size_t>, std::size_t> midpoints;
    auto midpoint = [&](std::size_t a, std::size_t b) {
        // Sorting makes (a, b) and (b, a) one key, so faces sharing an edge share its midpoint.
        // Separate midpoints would be pushed by different amounts and open cracks.
        const auto key = std::minmax(a, b);
        const auto [it, added] = midpoints.try_emplace(key, points.size());
        if (added) {
            points.push_back(glm::normalize(points[a] + points[b]));
        }
        return it->second;
    };
    std::vector<std::array<std::size_t, 3>> fine;
    for (const auto& f : faces) {
        const std::size_t ab = midpoint(f[0], f[1]);
        const std::size_t bc = midpoint(f[1], f[2]);
        const std::size_t ca = midpoint(f[2], f[0]);
        fine.push_back({f[0], ab, ca});
        fine.push_back({f[1], bc, ab});
        fine.push_back({f[2], ca, bc});
        fine.push_back({ab, bc, ca});
    }
    // A small integer hash per point: the same seed always gives the same rock.
    for (std::size_t i = 0; i < points.size(); ++i) {
        std::uint32_t h = seed * 2654435761u + static_cast<std::uint32_t>(i) * 40503u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        const float unit = static_cast<float>(h % 1001u) / 1000.0f; // 0..1
        // Moves the point along its ray from the centre: radius 1 and roughness 0.2 give distances
        // from 0.8 to 1.2.
        points[i] *= radius * (1.0f + roughness * (unit * 2.0f - 1.0f));
    }
    for (const auto& f : fine) {
        const std::array<glm::vec3, 3> tri{points[f[0]], points[f[1]], points[f[2]]};
        // The corner sum points from the centre out through the triangle.
        g.AddPolygon(tri, tri[0] + tri[1] + tri[2]);
    }
}

} // namespace Shapes

} // namespace ModelGen
