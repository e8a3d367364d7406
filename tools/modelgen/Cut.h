#pragma once
// Pre-cut pieces for things that break: closed solids clipped by planes, each cut closed with a cap
// in the inside colour (raw wood, bare metal).
#include "tools/modelgen/Geometry.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

namespace ModelGen {

// Points p with dot(Normal, p) <= Offset lie inside.
struct Plane {
    glm::vec3 Normal{0.0f, 1.0f, 0.0f};
    float Offset = 0.0f;
};

// The part of a closed solid inside the plane, closed with a cap. Solids that are convex, or
// star-shaped about the middle of each cut, give closed pieces. A skinned solid's piece is skinned
// by the solid's current rule.
Geometry Clip(const Geometry& solid, const Plane& plane, const glm::vec4& capColor);

// Every part split by every plane into the cells the planes make; the non-empty cells, each one
// piece holding the fragments of all parts that fall in it, in a fixed order.
std::vector<Geometry> CutIntoPieces(std::span<const Geometry> parts, std::span<const Plane> planes,
                                    const glm::vec4& capColor);

} // namespace ModelGen
