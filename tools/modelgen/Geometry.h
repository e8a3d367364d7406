#pragma once
// Flat-shaded triangle geometry and the kit of primitives the models are built from. Every face
// gets its own normal; vertices that agree in everything (a quad's shared corners) are welded, so
// the index list stays short. Positions, normals and weights are snapped as they are added.
#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <span>
#include <vector>

namespace ModelGen {

struct Vertex {
    glm::vec3 Position{0.0f};
    glm::vec3 Normal{0.0f};
    glm::vec4 Color{1.0f};
    std::array<std::uint8_t, 4> Joints{};
    glm::vec4 Weights{0.0f};
};

// Which joints move a vertex, by its position in the bind pose. A rigid rule gives one joint the
// whole weight; a chain rule walks joints along an axis and blends neighbours over `Blend` metres
// on both sides of each boundary, in quarters so the four weights always add up to exactly 1.
struct SkinRule {
    std::vector<std::uint8_t> Joints; // one more than Boundaries
    std::vector<float> Boundaries;    // increasing positions along Axis
    glm::vec3 Origin{0.0f};
    glm::vec3 Axis{0.0f, 1.0f, 0.0f};
    float Blend = 0.0f;

    static SkinRule Rigid(std::uint8_t joint) { return SkinRule{{joint}, {}, {}, {0, 1, 0}, 0.0f}; }
    void Apply(Vertex& vertex) const;
};

class Geometry {
public:
    const std::vector<Vertex>& Vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }
    bool Skinned() const { return _skinned; }
    const SkinRule& CurrentSkin() const { return _skin; }
    bool Empty() const { return _indices.empty(); }

    // The state new faces take: transform (applied to the points given), colour and skin rule.
    void SetTransform(const glm::mat4& transform) { _transform = transform; }
    void SetColor(const glm::vec4& color) { _color = color; }
    void SetColor(const glm::vec3& color) { _color = glm::vec4(color, 1.0f); }
    void SetSkin(const SkinRule& rule) {
        _skin = rule;
        _skinned = true;
    }

    // A planar convex polygon, counter-clockwise seen from outside. With `outward` given (after the
    // transform), the winding is flipped where needed so the normal points along it.
    void AddPolygon(std::span<const glm::vec3> points);
    void AddPolygon(std::span<const glm::vec3> points, const glm::vec3& outwardHintLocal);

    // Appends another geometry's faces as they are (no transform, colour or skin change).
    void Append(const Geometry& other);
    // Moves every vertex by `offset` (used to centre a loose piece on its own node).
    void Translate(const glm::vec3& offset);
    glm::vec3 BoundsMin() const;
    glm::vec3 BoundsMax() const;

private:
    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    std::uint32_t AddVertex(const Vertex& vertex);

    std::vector<Vertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::map<std::vector<std::uint32_t>, std::uint32_t> _weld;
    glm::mat4 _transform{1.0f};
    glm::vec4 _color{1.0f};
    SkinRule _skin = SkinRule::Rigid(0);
    bool _skinned = false;
};

// Primitives, built in the geometry's current transform, colour and skin. Convex shapes are centred
// on the origin of their local frame.
namespace Shapes {
// A box of `size`, its edges cut by `bevel` (0: sharp).
void Box(Geometry& g, const glm::vec3& size, float bevel = 0.0f);
// A frustum along +Y from y0 (radius r0) to y1 (radius r1); r1 = 0 makes a cone.
void Frustum(Geometry& g, float r0, float r1, float y0, float y1, int segments);
// A solid of revolution about Y from a profile of (radius, y) points, bottom to top. Profiles that
// start or end off the axis get a flat cap there; a profile that ends where it starts is a
// closed ring and gets none. `colors` (optional) colours each band.
void Lathe(Geometry& g, std::span<const glm::vec2> profile, int segments,
           std::span<const glm::vec4> colors = {});
// A sphere of `radius` with `segments` around and `rings` from pole to pole.
void Sphere(Geometry& g, float radius, int segments, int rings);
// A low-poly lump: an icosahedron subdivided once, each vertex pushed in or out by up to
// `roughness` (a fixed pattern chosen by `seed`).
void Rock(Geometry& g, float radius, float roughness, std::uint32_t seed);
} // namespace Shapes

// Transforms for placing primitives.
glm::mat4 Place(const glm::vec3& position, const glm::vec3& eulerDegrees = {0, 0, 0},
                const glm::vec3& scale = {1, 1, 1});

} // namespace ModelGen
