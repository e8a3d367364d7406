/*
 * Checks that points convert between world, viewport and screen space and back, first with a
 * default-placed camera and then with moved and turned ones. The conversions take the camera as an
 * argument, so each test builds its own value and shares nothing with the others. Only the last
 * test touches the main camera, which is state that outlives a single call.
 */
#include "engine/render/CameraView.h"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

using namespace Engine::Render;

namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The 2:1 viewport and 90° field of view make the half-height at depth d equal to d and the
// half-width 2d. Position and rotation keep their defaults, and the first test's table relies on
// that.
CameraView WideCamera() {
    CameraView c;
    c.FieldOfView = 90.0f; // tan(45°) = 1 keeps the table readable
    c.ViewportSize = {200.0f, 100.0f};
    c.NearClip = 0.1f;
    return c;
}

struct PointCase {
    glm::vec3 World;
    glm::vec3 Viewport;
};

} // namespace

TEST(CameraView, WorldToViewportAndScreenFollowTheConvention) {
    const CameraView camera = WideCamera();
    // Looking down -Z; at distance 5 the view spans x ±10 (aspect 2) and y ±5.
    const PointCase cases[] = {
        {{0, 0, -5}, {0.5f, 0.5f, 5}}, {{10, 0, -5}, {1, 0.5f, 5}},         {{0, 5, -5}, {0.5f, 1, 5}},
        {{-10, -5, -5}, {0, 0, 5}},    {{5, -2.5f, -5}, {0.75f, 0.25f, 5}}, {{0, 0, -20}, {0.5f, 0.5f, 20}},
    };
    // For world (5, -2.5, -5), x is 5/10 of the half-width, giving 0.5 + 0.25 = 0.75, and y is
    // -2.5/5, giving 0.25. On screen that is (150, 25), with the depth of 5 carried through
    // unscaled.
    for (const PointCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "world " << c.World.x << "," << c.World.y << "," << c.World.z);
        ExpectNear(WorldToViewportPoint(camera, c.World), c.Viewport);
        ExpectNear(WorldToScreenPoint(camera, c.World),
                   glm::vec3(c.Viewport.x * 200, c.Viewport.y * 100, c.Viewport.z));
        ExpectNear(ViewportToWorldPoint(camera, c.Viewport), c.World);
        ExpectNear(ScreenToWorldPoint(camera, WorldToScreenPoint(camera, c.World)), c.World);
    }
    // Behind the camera the depth is negative, so callers can tell.
    EXPECT_LT(WorldToViewportPoint(camera, {0, 0, 5}).z, 0.0f);
}

TEST(CameraView, PlacedCameraConvertsInItsOwnFrame) {
    CameraView camera = WideCamera();
    camera.Position = {1, 2, 3};
    camera.Rotation = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0)); // now looks down -X
    ExpectNear(Forward(camera), {-1, 0, 0});
    ExpectNear(WorldToViewportPoint(camera, {-4, 2, 3}), {0.5f, 0.5f, 5});
    // Its right is world -Z.
    ExpectNear(WorldToViewportPoint(camera, {-4, 2, -7}), {1, 0.5f, 5});
    // Viewport (0, 0) at depth 5 is 10 to the left and 5 below the centre point (-4, 2, 3). Left
    // is world +Z here, hence (-4, -3, 13).
    ExpectNear(ViewportToWorldPoint(camera, {0, 0, 5}), {-4, -3, 13});
}

TEST(CameraView, ScreenRayPassesThroughThePointSeenThere) {
    CameraView camera = WideCamera();
    camera.Position = {0, 3, 8};
    camera.Rotation =
        glm::quatLookAt(glm::normalize(glm::vec3(0, 0, 0) - camera.Position), glm::vec3(0, 1, 0));
    const glm::vec3 targets[] = {{0, 0, 0}, {2, 1, -1}, {-3, 0.5f, 2}};
    for (const glm::vec3& target : targets) {
        const glm::vec3 screen = WorldToScreenPoint(camera, target);
        const Ray ray = ScreenPointToRay(camera, glm::vec2(screen));
        EXPECT_NEAR(glm::length(ray.Direction), 1.0f, 1e-4f);
        // With a unit direction this dot product is the distance along the ray to the point
        // nearest the target, so the next check measures how far the ray misses it.
        const float along = glm::dot(target - ray.Origin, ray.Direction);
        ExpectNear(ray.GetPoint(along), target, 2e-3f);
        // The ray starts on the near plane.
        EXPECT_NEAR(glm::dot(ray.Origin - camera.Position, Forward(camera)), camera.NearClip, 1e-4f);
    }
    const Ray centre = ScreenPointToRay(camera, {100, 50});
    ExpectNear(centre.Direction, Forward(camera), 1e-4f);
}

TEST(CameraView, MainCameraIsAValueThatCanBeCleared) {
    // Clearing before and after keeps the result independent of which tests ran earlier.
    ClearMainCamera();
    EXPECT_FALSE(MainCamera().has_value());
    CameraView camera;
    camera.FieldOfView = 42.0f;
    SetMainCamera(camera);
    ASSERT_TRUE(MainCamera().has_value());
    EXPECT_EQ(MainCamera()->FieldOfView, 42.0f);
    ClearMainCamera();
}
