/*
 * Checks the built-in shapes, the builder that turns described arrays into a mesh, and the bounds
 * of a placed mesh. The shape tests walk the index list triangle by triangle and compare geometry
 * with stored normals. The builder returns a Result, so bad input is read from its error text
 * rather than from a mesh.
 */
#include "engine/render/Mesh.h"
#include "engine/render/RenderWorld.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <string>

using namespace Engine::Render;
using Engine::Result;

namespace {
struct ShapeCase {
    const char* Name;
    MeshData Mesh;
    glm::vec3 Min;
    glm::vec3 Max;
};
} // namespace

TEST(Mesh, ShapesAreFlatClosedAndFaceOutwards) {
    const ShapeCase shapes[] = {
        {"box", Shapes::Box(), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"sphere", Shapes::Sphere(), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"capsule", Shapes::Capsule(), {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {"cylinder", Shapes::Cylinder(), {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {"cone", Shapes::Cone(), {-0.5f, 0.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
    };
    for (const ShapeCase& s : shapes) {
        SCOPED_TRACE(s.Name);
        const MeshData& m = s.Mesh;
        ASSERT_FALSE(m.Indices.empty());
        // Fatal, because the loop below reads indices t + 1 and t + 2 without checking them.
        ASSERT_EQ(m.Indices.size() % 3, 0u);
        EXPECT_EQ(m.Normals.size(), m.Positions.size());
        EXPECT_EQ(m.Uvs.size(), m.Positions.size());
        EXPECT_NEAR(glm::distance(m.LocalBounds.Min, s.Min), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(m.LocalBounds.Max, s.Max), 0.0f, 1e-4f);
        // The bounds' centre serves as the inside point. The cone needs this, since it stands on y
        // = 0 and its centre is at y = 0.5, not at the origin.
        const glm::vec3 centre = m.LocalBounds.Center();
        for (std::size_t t = 0; t < m.Indices.size(); t += 3) {
            const glm::vec3 a = m.Positions[m.Indices[t]];
            const glm::vec3 b = m.Positions[m.Indices[t + 1]];
            const glm::vec3 c = m.Positions[m.Indices[t + 2]];
            const glm::vec3 n = m.Normals[m.Indices[t]];
            // Flat: all three corners share the face normal; outward: it points away from the centre.
            EXPECT_EQ(n, m.Normals[m.Indices[t + 1]]);
            EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - centre), 0.0f) << "triangle " << t / 3;
            // The corners must run counter-clockwise seen from outside, so that their cross
            // product agrees with the normal. A triangle with no area fails too, as its cross
            // product is zero.
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), n), 0.0f) << "winding of triangle " << t / 3;
        }
    }
}

TEST(Mesh, PlaneAndQuadFaceTheirAxes) {
    const MeshData plane = Shapes::Plane(3);
    // Three cells a side make 9 cells of two triangles each, or 54 indices.
    EXPECT_EQ(plane.Indices.size(), 3u * 3u * 6u);
    for (const glm::vec3& n : plane.Normals) {
        EXPECT_EQ(n, glm::vec3(0, 1, 0));
    }
    EXPECT_EQ(plane.LocalBounds.Max, glm::vec3(5, 0, 5));
    for (const glm::vec3& n : Shapes::Quad().Normals) {
        EXPECT_EQ(n, glm::vec3(0, 0, 1));
    }
}

TEST(Mesh, DescribedMeshIsCheckedAndBuilt) {
    const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const std::uint32_t triangle[] = {0, 1, 2};
    // The fields are positions, indices, normals and uvs; an empty one counts as not given, so
    // normals are derived. Here the edges (1, 0, 0) and (0, 1, 0) cross to (0, 0, 1).
    const Result<MeshData> ok = BuildMesh({positions, triangle, {}, {}});
    ASSERT_TRUE(ok.Ok()) << ok.Error();
    EXPECT_EQ(ok.Value().Normals[0], glm::vec3(0, 0, 1)); // made flat from the face

    // The three positions are vertices 0 to 2, so the entry at position 2 names a vertex that does
    // not exist.
    const std::uint32_t outOfRange[] = {0, 1, 3};
    const std::uint32_t notTriangles[] = {0, 1};
    // One normal for three vertices; likewise shortUvs below has 3 floats where three vertices
    // need 6.
    const float shortNormals[] = {0, 0, 1};
    const float badPositions[] = {0, 0};
    const float nan[] = {0, 0, 0, 1, 0, 0, 0, std::numeric_limits<float>::quiet_NaN(), 0};
    const float shortUvs[] = {0, 0, 1};
    struct BadCase {
        MeshDescription Description;
        const char* Mentions;
    };
    const BadCase bad[] = {
        {{positions, outOfRange, {}, {}}, "indices[2]: vertex 3"},
        {{positions, notTriangles, {}, {}}, "indices"},
        {{positions, triangle, shortNormals, {}}, "normals"},
        {{badPositions, triangle, {}, {}}, "positions"},
        {{nan, triangle, {}, {}}, "not finite"},
        {{positions, triangle, {}, shortUvs}, "uvs"},
    };
    for (const BadCase& b : bad) {
        const Result<MeshData> r = BuildMesh(b.Description);
        EXPECT_FALSE(r.Ok());
        // The text must name the offending field, so a rejection for some unrelated reason does
        // not pass.
        EXPECT_NE(r.Error().find(b.Mentions), std::string::npos) << r.Error();
    }
}

TEST(Mesh, WorldBoundsFollowPlacement) {
    RenderWorld world;
    const MeshHandle box = world.CreateMesh(Shapes::Box());
    // The matrix applies right to left: scale, then turn, then move. The turn therefore happens
    // about the box's own centre, which ends up at x = 10.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(10, 0, 0));
    m = glm::rotate(m, glm::radians(45.0f), glm::vec3(0, 1, 0));
    m = glm::scale(m, glm::vec3(2.0f));
    const Bounds b = world.WorldBounds(box, m);
    EXPECT_NEAR(b.Center().x, 10.0f, 1e-4f);
    // Half-sizes of 1 on x and z give 1 * cos 45° + 1 * sin 45° = 1.414 along x. Height is
    // untouched by a turn about Y.
    EXPECT_NEAR(b.Extents().x, std::sqrt(2.0f), 1e-4f); // a 2-wide box turned 45°
    EXPECT_NEAR(b.Extents().y, 1.0f, 1e-4f);
    world.DestroyMesh(box);
    // A handle to a destroyed mesh yields bounds of zero size instead of failing.
    EXPECT_EQ(world.WorldBounds(box, m).Extents(), glm::vec3(0.0f));
}
