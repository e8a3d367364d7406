/*
 * Checks the world's spatial queries: rays, segments, swept spheres and box overlaps. A test
 * places colliders with distinct User ids, runs a query and reads the User of what came back.
 * Closest-hit queries return a bool and fill one RaycastHit, while multi-hit ones write into the
 * caller's buffer and return the number written. Filters are optional trailing arguments; left
 * out, triggers are skipped.
 */
#include "engine/physics/Linecast.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/TestLog.h"

#include <algorithm>
#include <array>
#include <vector>

using namespace Engine::Physics;

namespace {
constexpr glm::vec3 Down{0, -1, 0};
constexpr glm::vec3 Forward{0, 0, 1};
} // namespace

// At x 3 the ray passes beside the box and drops 5 units to the floor at y 0. At x 0 it meets the
// box, whose top is at 0.5 + 0.5 = 1, so the distance is 5 - 1 = 4 and a length of 3.9 falls just
// short.
TEST_F(PhysicsTest, RaycastReportsClosestHitWithExactFloorNormal) {
    Floor(1);
    StaticBox({0, 0.5f, 0}, glm::vec3(0.5f), 2);
    RaycastHit hit;
    ASSERT_TRUE(World.Raycast({3, 5, 0}, Down, 100, hit));
    EXPECT_EQ(hit.User, 1u);
    EXPECT_EQ(hit.Normal, glm::vec3(0, 1, 0)); // exactly up, not nearly
    EXPECT_FLOAT_EQ(hit.Distance, 5.0f);
    EXPECT_EQ(hit.Point, glm::vec3(3, 0, 0));
    EXPECT_TRUE(hit.Body.IsNone());

    ASSERT_TRUE(World.Raycast({0, 5, 0}, Down, 100, hit));
    EXPECT_EQ(hit.User, 2u);
    EXPECT_FLOAT_EQ(hit.Distance, 4.0f);
    EXPECT_FALSE(World.Raycast({0, 5, 0}, Down, 3.9f, hit)) << "stops at its length";
    EXPECT_FALSE(World.Raycast({0, 5, 0}, glm::vec3(0), 100, hit)) << "a zero direction finds nothing";
}

TEST_F(PhysicsTest, RaycastHonoursLayerMasksAndSkipsTriggersByDefault) {
    Floor(1);
    StaticBox({0, 2, 0}, glm::vec3(0.5f), 2, /*layer*/ 8);
    StaticBox({0, 4, 0}, glm::vec3(0.5f), 3, 0, /*trigger*/ true);
    RaycastHit hit;
    ASSERT_TRUE(World.Raycast({0, 10, 0}, Down, 100, hit));
    EXPECT_EQ(hit.User, 2u) << "the trigger is ignored, the layer-8 box hit";
    ASSERT_TRUE(World.Raycast({0, 10, 0}, Down, 100, hit, AllLayers, TriggerQuery::Collide));
    EXPECT_EQ(hit.User, 3u);
    // With no trigger argument the default applies again, so the trigger and the masked layer-8
    // box are both passed over and the floor is left.
    ASSERT_TRUE(World.Raycast({0, 10, 0}, Down, 100, hit, ~MaskOf(8)));
    EXPECT_EQ(hit.User, 1u);
    EXPECT_FALSE(World.Raycast({0, 10, 0}, Down, 100, hit, 0));
}

// Front faces lie at 1.75, 3.75 and on in steps of 2. Ids rise with distance, so ids in order
// prove the hits are sorted.
TEST_F(PhysicsTest, RaycastAllSortsOneHitPerColliderAndKeepsTheNearestWhenFull) {
    for (int i = 0; i < 5; ++i) {
        StaticBox({0, 0, 2.0f * static_cast<float>(i) + 2}, {1, 1, 0.25f}, static_cast<UserId>(10 + i));
    }
    std::array<RaycastHit, 8> many{};
    ASSERT_EQ(World.RaycastAll({0, 0, 0}, Forward, 100, many), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(many[static_cast<std::size_t>(i)].User, static_cast<UserId>(10 + i));
    }
    // Five colliders lie on the ray but two fit, and these must be the nearest two.
    std::array<RaycastHit, 2> few{};
    ASSERT_EQ(World.RaycastAll({0, 0, 0}, Forward, 100, few), 2);
    EXPECT_EQ(few[0].User, 10u);
    EXPECT_EQ(few[1].User, 11u);
    EXPECT_FLOAT_EQ(few[1].Distance, 3.75f);
    EXPECT_EQ(World.RaycastAll({0, 0, 0}, Forward, 100, std::span<RaycastHit>{}), 0);
}

// At y -0.2 the ray enters through the base at z 5 and leaves through a side face at z 6.6. Both
// crossings belong to one collider, so only the nearer is reported.
TEST_F(PhysicsTest, MeshColliderIsHitOnceByRaycastAll) {
    // A closed tetrahedron-like wedge the ray crosses twice.
    const std::vector<glm::vec3> vertices{{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}, {0, 0, 2}};
    const std::vector<std::uint32_t> indices{0, 2, 1, 0, 1, 3, 1, 2, 3, 2, 0, 3};
    ColliderDef mesh;
    mesh.Shape = ColliderShape::TriangleMesh;
    mesh.Vertices = vertices;
    mesh.Indices = indices;
    mesh.Placement.Position = {0, 0, 5};
    mesh.User = 7;
    ASSERT_FALSE(World.CreateCollider(mesh).IsNone());
    std::array<RaycastHit, 4> hits{};
    ASSERT_EQ(World.RaycastAll({0, -0.2f, 0}, Forward, 100, hits), 1);
    EXPECT_EQ(hits[0].User, 7u);
    EXPECT_NEAR(hits[0].Distance, 5.0f, 1e-4f);
}

// The front faces are at z 2.5 and 5.5, so a segment to 4 reaches one box and a segment to 7
// reaches both. A segment of zero length returns 0.
TEST_F(PhysicsTest, LinecastStopsAtItsEndPoint) {
    StaticBox({0, 0, 3}, glm::vec3(0.5f), 1);
    StaticBox({0, 0, 6}, glm::vec3(0.5f), 2);
    std::array<RaycastHit, 4> hits{};
    ASSERT_EQ(LinecastNonAlloc(World, {0, 0, 0}, {0, 0, 4}, hits), 1);
    EXPECT_EQ(hits[0].User, 1u);
    EXPECT_EQ(LinecastNonAlloc(World, {0, 0, 0}, {0, 0, 7}, hits), 2);
    EXPECT_EQ(LinecastNonAlloc(World, {0, 0, 0}, {0, 0, 7}, hits, MaskOf(3)), 0);
    EXPECT_EQ(LinecastNonAlloc(World, {0, 0, 1}, {0, 0, 1}, hits), 0);
}

TEST_F(PhysicsTest, HitsOnACompoundBodyNameTheChildCollider) {
    BodyDef def;
    def.Placement.Position = {0, 0, 5};
    def.UseGravity = false;
    const BodyHandle body = World.CreateBody(def);
    ColliderDef head;
    head.Shape = ColliderShape::Sphere;
    head.Radius = 0.3f;
    head.Placement.Position = {0, 1.5f, 0};
    head.Body = body;
    head.User = 41;
    ColliderDef torso;
    torso.HalfExtents = {0.4f, 0.6f, 0.3f};
    torso.Body = body;
    torso.User = 42;
    torso.Layer = 3;
    const ColliderHandle headCollider = World.CreateCollider(head);
    World.CreateCollider(torso);

    RaycastHit hit;
    ASSERT_TRUE(World.Raycast({0, 1.5f, 0}, Forward, 10, hit));
    EXPECT_EQ(hit.User, 41u);
    EXPECT_EQ(hit.Collider, headCollider);
    EXPECT_EQ(hit.Body, body);
    // The torso's front face is at 5 - 0.3 = 4.7. Masking its layer lets the ray through the whole
    // body, as the head lies too high.
    ASSERT_TRUE(World.Raycast({0, 0, 0}, Forward, 10, hit));
    EXPECT_EQ(hit.User, 42u);
    EXPECT_FLOAT_EQ(hit.Distance, 4.7f);
    EXPECT_FALSE(World.Raycast({0, 0, 0}, Forward, 10, hit, ~MaskOf(3))) << "per-collider layer mask";

    ASSERT_TRUE(World.SphereCast({0, 1.5f, 0}, 0.1f, Forward, 10, hit));
    EXPECT_EQ(hit.User, 41u);
    std::array<OverlapHit, 4> overlaps{};
    ASSERT_EQ(World.OverlapBox({0, 0, 5}, glm::vec3(0.2f), glm::quat(1, 0, 0, 0), overlaps), 1);
    EXPECT_EQ(overlaps[0].User, 42u);
}

// The distance is the travel of the sphere's centre: from y 5 it stops at 0.5, giving 4.5, while
// the reported point lies on the floor itself.
TEST_F(PhysicsTest, SphereCastFindsTheClosestSweptCollider) {
    Floor(1);
    StaticBox({4, 1, 0}, glm::vec3(0.5f), 2);
    RaycastHit hit;
    ASSERT_TRUE(World.SphereCast({0, 5, 0}, 0.5f, Down, 20, hit));
    EXPECT_EQ(hit.User, 1u);
    EXPECT_NEAR(hit.Distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.Normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.Point.y, 0.0f, 1e-3f);
    // Passing over the box (top at 1.5): a sphere reaching down to 1.4 hits it, one ending at 1.6 doesn't.
    ASSERT_TRUE(World.SphereCast({4, 2.0f, -5}, 0.6f, Forward, 10, hit));
    EXPECT_EQ(hit.User, 2u);
    EXPECT_FALSE(World.SphereCast({4, 2.1f, -5}, 0.5f, Forward, 10, hit));
}

TEST_F(PhysicsTest, OverlapBoxFillsTheBufferUpToItsSize) {
    Floor(1);
    StaticBox({0, 1, 0}, glm::vec3(0.5f), 2);
    StaticBox({1.2f, 1, 0}, glm::vec3(0.5f), 3, 5);
    StaticBox({-1.2f, 1, 0}, glm::vec3(0.5f), 4, 0, true);
    StaticBox({5, 1, 0}, glm::vec3(0.5f), 5);
    std::array<OverlapHit, 8> hits{};
    const glm::quat identity(1, 0, 0, 0);

    // The argument is evaluated before the body runs, so the query has filled hits by the time
    // they are read. Sorting frees the comparison from the order of the results.
    auto users = [&](int count) {
        std::vector<UserId> found;
        for (int i = 0; i < count; ++i) {
            found.push_back(hits[static_cast<std::size_t>(i)].User);
        }
        std::sort(found.begin(), found.end());
        return found;
    };
    // The query spans x -2 to 2 and y 0.6 to 1.4, clear of the floor and of the box starting at x
    // 4.5.
    EXPECT_EQ(users(World.OverlapBox({0, 1, 0}, {2, 0.4f, 0.4f}, identity, hits)),
              (std::vector<UserId>{2, 3}));
    EXPECT_EQ(
        users(World.OverlapBox({0, 1, 0}, {2, 0.4f, 0.4f}, identity, hits, AllLayers, TriggerQuery::Collide)),
        (std::vector<UserId>{2, 3, 4}));
    // Half height 1.1 reaches down to y -0.1, into the floor, while the mask drops the layer-5
    // box.
    EXPECT_EQ(users(World.OverlapBox({0, 1, 0}, {2, 1.1f, 0.4f}, identity, hits, MaskOf(0))),
              (std::vector<UserId>{1, 2}));
    // Two boxes match but one fits: the result counts hits written, not hits found.
    EXPECT_EQ(World.OverlapBox({0, 1, 0}, {2, 0.6f, 0.4f}, identity, std::span(hits).first(1)), 1);
    EXPECT_EQ(World.OverlapBox({3, 3, 0}, glm::vec3(0.4f), identity, hits), 0);
    // Turned 45° about y the box reaches 0.3 + 0.49 along x, into the box that starts at 0.7.
    EXPECT_EQ(World.OverlapBox({0.3f, 1, 0}, {0.3f, 0.3f, 0.3f}, identity, hits), 1);
    // Unturned, half width 0.35 would end at x 0.65, short of 0.7, so the second box is found only
    // if the rotation is applied.
    const glm::quat turned = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    EXPECT_EQ(users(World.OverlapBox({0.3f, 1, 0}, {0.35f, 0.3f, 0.35f}, turned, hits)),
              (std::vector<UserId>{2, 3}));
}

// The quad lies at y 0: a box from -0.1 to 0.5 cuts it, one from 0.2 to 0.8 clears it. The indices
// wind so that the face normal points up.
TEST_F(PhysicsTest, OverlapBoxSeesTriangleMeshes) {
    const std::vector<glm::vec3> vertices{{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    const std::vector<std::uint32_t> indices{0, 2, 1, 0, 3, 2};
    ColliderDef mesh;
    mesh.Shape = ColliderShape::TriangleMesh;
    mesh.Vertices = vertices;
    mesh.Indices = indices;
    mesh.User = 9;
    World.CreateCollider(mesh);
    std::array<OverlapHit, 2> hits{};
    EXPECT_EQ(World.OverlapBox({0, 0.2f, 0}, glm::vec3(0.3f), glm::quat(1, 0, 0, 0), hits), 1);
    EXPECT_EQ(hits[0].User, 9u);
    EXPECT_EQ(World.OverlapBox({0, 0.5f, 0}, glm::vec3(0.3f), glm::quat(1, 0, 0, 0), hits), 0);
    RaycastHit hit;
    ASSERT_TRUE(World.Raycast({1, 3, 1}, Down, 10, hit));
    EXPECT_EQ(hit.Normal, glm::vec3(0, 1, 0));
}

TEST_F(PhysicsTest, BadColliderDataIsRefusedWithAnError) {
    const std::vector<glm::vec3> vertices{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    const std::vector<std::uint32_t> badIndices{0, 1, 5};
    ColliderDef mesh;
    mesh.Shape = ColliderShape::TriangleMesh;
    mesh.Vertices = vertices;
    mesh.Indices = badIndices;
    EXPECT_TRUE(World.CreateCollider(mesh).IsNone());
    // The copy gets valid indices, which leaves the body as the one reason for refusing this mesh.
    ColliderDef onBody = mesh;
    const std::vector<std::uint32_t> goodIndices{0, 1, 2};
    onBody.Indices = goodIndices;
    onBody.Body = Crate({0, 5, 0}, 1);
    EXPECT_TRUE(World.CreateCollider(onBody).IsNone());
    ColliderDef badLayer;
    badLayer.Layer = 32;
    EXPECT_TRUE(World.CreateCollider(badLayer).IsNone());
    EXPECT_EQ(TestLog::TakeErrors().size(), 3u);
}
