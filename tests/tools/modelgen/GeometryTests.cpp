// The primitive kit and the cutter: every shape comes out closed, facing outwards, with the volume
// it should have, also when placed through a mirroring transform, and cut pieces add up to the whole.
#include "tools/modelgen/Cut.h"
#include "tools/modelgen/Geometry.h"

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <map>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace ModelGen;

// Signed volume of a closed triangle mesh: positive when every face winds counter-clockwise seen
// from outside.
double Volume(const Geometry& g) {
    double volume = 0.0;
    const auto& v = g.Vertices();
    const auto& idx = g.Indices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const glm::dvec3 a(v[idx[i]].Position), b(v[idx[i + 1]].Position), c(v[idx[i + 2]].Position);
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return volume;
}

// Closed and consistently wound: every edge between two positions is walked once each way.
bool Watertight(const Geometry& g) {
    using Key = std::tuple<float, float, float>;
    std::map<std::pair<Key, Key>, int> edges;
    const auto& v = g.Vertices();
    const auto& idx = g.Indices();
    auto key = [&](std::uint32_t i) { return Key{v[i].Position.x, v[i].Position.y, v[i].Position.z}; };
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        for (int e = 0; e < 3; ++e) {
            const Key a = key(idx[i + e]);
            const Key b = key(idx[i + (e + 1) % 3]);
            ++edges[{a, b}];
            --edges[{b, a}];
        }
    }
    for (const auto& [edge, balance] : edges) {
        if (balance != 0) {
            return false;
        }
    }
    return true;
}

bool NormalsMatchWinding(const Geometry& g) {
    const auto& v = g.Vertices();
    const auto& idx = g.Indices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const glm::vec3 n = glm::cross(v[idx[i + 1]].Position - v[idx[i]].Position,
                                       v[idx[i + 2]].Position - v[idx[i]].Position);
        if (glm::dot(glm::normalize(n), v[idx[i]].Normal) < 0.99f) {
            return false;
        }
    }
    return true;
}

constexpr double Pi = std::numbers::pi;

struct ShapeCase {
    std::string Name;
    std::function<void(Geometry&)> Build;
    double ExpectedVolume;
    double Tolerance; // relative
};

std::vector<ShapeCase> Shapes() {
    const std::vector<glm::vec2> vase{{0.0f, 0.0f}, {0.3f, 0.0f}, {0.4f, 0.5f}, {0.2f, 1.0f}, {0.0f, 1.0f}};
    const std::vector<glm::vec2> ring{{0.5f, 0.0f}, {0.6f, 0.0f}, {0.6f, 0.2f}, {0.5f, 0.2f}, {0.5f, 0.0f}};
    const std::vector<glm::vec2> openEnds{{0.3f, 0.0f}, {0.4f, 0.5f}, {0.2f, 1.0f}};
    const float b = 0.1f;
    // A box with every edge cut by b: less a prism of section b²/2 along each edge, where the three
    // prisms at a corner take 3b³/2 of its b³ cube but the corner loses only 5b³/6 of it.
    const double bb = b;
    const double bevelled = 6.0 - 0.5 * bb * bb * 4.0 * (1.0 + 2.0 + 3.0) + 8.0 * (2.0 / 3.0) * bb * bb * bb;
    return {
        {"box",
         [](Geometry& g) {
             Shapes::Box(g, {1, 2, 3});
         },
         6.0, 1e-4},
        {"bevelled box",
         [=](Geometry& g) {
             Shapes::Box(g, {1, 2, 3}, b);
         },
         bevelled, 1e-3},
        {"mirrored box",
         [](Geometry& g) {
             g.SetTransform(Place({0, 0, 0}, {0, 0, 0}, {-1, 1, 1}));
             Shapes::Box(g, {1, 2, 3}, 0.05f);
         },
         6.0, 0.01},
        // An eight-sided frustum: radii are those of the corners.
        {"frustum", [](Geometry& g) { Shapes::Frustum(g, 1.0f, 0.5f, 0.0f, 2.0f, 8); },
         2.0 / 3.0 * 2.0 * std::sqrt(2.0) * (1.0 + 0.5 + 0.25), 1e-3},
        {"cone", [](Geometry& g) { Shapes::Frustum(g, 1.0f, 0.0f, 0.0f, 3.0f, 4); }, 2.0 * 3.0 / 3.0, 1e-3},
        {"sphere", [](Geometry& g) { Shapes::Sphere(g, 1.0f, 32, 16); }, 4.0 / 3.0 * Pi, 0.02},
        {"lathe", [=](Geometry& g) { Shapes::Lathe(g, vase, 64); },
         Pi * (0.5 / 3.0 * (0.09 + 0.12 + 0.16) + 0.5 / 3.0 * (0.16 + 0.08 + 0.04)), 0.01},
        {"closed ring", [=](Geometry& g) { Shapes::Lathe(g, ring, 64); }, Pi * (0.36 - 0.25) * 0.2, 0.01},
        {"lathe capped at both ends", [=](Geometry& g) { Shapes::Lathe(g, openEnds, 64); },
         Pi * (0.5 / 3.0 * (0.09 + 0.12 + 0.16) + 0.5 / 3.0 * (0.16 + 0.08 + 0.04)), 0.01},
        // Smooth, a rock lies between the icosahedron it refines (2.536) and the sphere round it.
        {"rock", [](Geometry& g) { Shapes::Rock(g, 1.0f, 0.0f, 3u); }, (2.536 + 4.0 / 3.0 * Pi) / 2.0, 0.24},
    };
}

TEST(Geometry, ShapesAreClosedFaceOutwardsAndHaveTheirVolume) {
    for (const ShapeCase& shape : Shapes()) {
        Geometry g;
        shape.Build(g);
        EXPECT_TRUE(Watertight(g)) << shape.Name;
        EXPECT_TRUE(NormalsMatchWinding(g)) << shape.Name;
        EXPECT_NEAR(Volume(g), shape.ExpectedVolume, shape.ExpectedVolume * shape.Tolerance) << shape.Name;
    }
}

TEST(Geometry, CutPiecesAreClosedAndAddUpToTheWhole) {
    for (const ShapeCase& shape : Shapes()) {
        if (shape.Name == "closed ring") {
            continue; // a ring's cut has two separate faces: not a shape the cutter takes
        }
        Geometry whole;
        shape.Build(whole);
        const std::vector<Plane> cuts{{{1, 0, 0}, 0.05f}, {glm::normalize(glm::vec3(0, 1, 1)), 0.1f}};
        const std::vector<Geometry> pieces = CutIntoPieces(std::span(&whole, 1), cuts, glm::vec4(1, 0, 0, 1));
        EXPECT_EQ(pieces.size(), 4u) << shape.Name;
        double sum = 0.0;
        for (const Geometry& piece : pieces) {
            EXPECT_GT(Volume(piece), 0.0) << shape.Name;
            EXPECT_TRUE(Watertight(piece)) << shape.Name << ": a cut left a hole";
            EXPECT_TRUE(NormalsMatchWinding(piece)) << shape.Name;
            sum += Volume(piece);
        }
        EXPECT_NEAR(sum, Volume(whole), std::abs(Volume(whole)) * 1e-3) << shape.Name;
    }
}

TEST(Geometry, SkinChainsBlendInQuartersThatAddUpToOne) {
    SkinRule rule;
    rule.Joints = {3, 5, 7};
    rule.Boundaries = {1.0f, 2.0f};
    rule.Blend = 0.2f;
    struct Case {
        float Y;
        std::uint8_t Lead;
        float LeadWeight;
        std::uint8_t Other;
    };
    const std::vector<Case> cases{
        {0.5f, 3, 1.0f, 0},  {0.9f, 3, 0.75f, 5}, {1.0f, 5, 0.5f, 3},
        {1.1f, 5, 0.75f, 3}, {1.5f, 5, 1.0f, 0},  {2.5f, 7, 1.0f, 0},
    };
    for (const Case& c : cases) {
        Vertex v;
        v.Position = {0.0f, c.Y, 0.0f};
        rule.Apply(v);
        EXPECT_EQ(v.Joints[0], c.Lead) << c.Y;
        EXPECT_EQ(v.Weights.x, c.LeadWeight) << c.Y;
        EXPECT_EQ(v.Weights.x + v.Weights.y + v.Weights.z + v.Weights.w, 1.0f) << c.Y;
        if (c.LeadWeight < 1.0f) {
            EXPECT_EQ(v.Joints[1], c.Other) << c.Y;
        }
    }
}

} // namespace
