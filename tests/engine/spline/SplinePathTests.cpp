/*
 * Checks that control points parented under a path object become a measured curve, and that a
 * follower rides that curve frame by frame. The fixture builds paths and riders in code, while the
 * first test loads a similar arrangement from scene JSON. A path answers queries from its
 * children's current transforms, so a test can move a point and ask again. A follower advances as
 * the harness steps time, and crossing a point raises an event whose handler may change the
 * follower's speed within that same step.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/spline/PathFollower.h"
#include "engine/spline/Registration.h"
#include "engine/spline/SplinePath.h"
#include "tests/support/Harness.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::Spline;

namespace {

// A quaternion and its negation are the same rotation, so the sign of the dot product is dropped
// and the result stays between 0 and 180 degrees.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    const float d = std::abs(glm::dot(a, b));
    // A dot product of 0.999999 is a turn of about 0.16 degrees; anything smaller reads as exactly
    // 0.
    return d > 0.999999f ? 0.f : glm::degrees(2.f * std::acos(std::min(d, 1.f)));
}

// The tolerance bounds the distance between the two points, not the difference in each coordinate.
// On failure the first argument is printed, so pass the measured value first.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(glm::distance(a, b), 0.f, tolerance) << a.x << ", " << a.y << ", " << a.z;
}

class SplinePathTest : public testing::Test {
protected:
    void SetUp() override {
        TestHarness::ResetWorld();
        RegisterTypes();
        scene = SceneManager::CreateScene("Paths");
    }
    void TearDown() override { TestHarness::ResetWorld(); }

    // Children are named P0, P1 and so on in the order given. Their positions are set after
    // parenting and in local space, so the offset in at shifts the whole path in the world but not
    // its shape.
    SplinePath* MakePath(const std::vector<glm::vec3>& points, const glm::vec3& at = glm::vec3(0.f)) {
        GameObject* o = GameObject::Create("Path", scene);
        o->GetTransform().SetPosition(at);
        for (std::size_t i = 0; i < points.size(); ++i) {
            GameObject* p = GameObject::Create("P" + std::to_string(i), scene);
            p->GetTransform().SetParent(&o->GetTransform(), false);
            p->GetTransform().SetLocalPosition(points[i]);
        }
        return o->AddComponent<SplinePath>();
    }
    PathFollower* MakeFollower(SplinePath* path, float speed, float smoothing) {
        GameObject* o = GameObject::Create("Rider", scene);
        auto* f = o->AddComponent<PathFollower>();
        f->SetOrientationSmoothing(smoothing);
        f->SetPath(path);
        f->SetSpeed(speed);
        return f;
    }

    Scene* scene = nullptr;
};

} // namespace

TEST_F(SplinePathTest, ScenePlacesAPathAndAFollowerThatRidesIt) {
    Scene* level = TestHarness::LoadSceneJson(R"({"objects": [
      {"name": "Path", "position": [0, 0, 5], "components": [{"type": "SplinePath"}], "children": [
        {"name": "P0", "position": [0, 0, 0]}, {"name": "P1", "position": [10, 0, 0]},
        {"name": "P2", "position": [20, 0, 0]}]},
      {"name": "Rider", "components": [{"type": "PathFollower", "_path": "Path", "_speed": 5,
                                        "_orientationSmoothing": 0}]},
      {"name": "Stranger"}]})",
                                              "Level");
    ASSERT_NE(level, nullptr);
    auto* path = level->Find("Path")->GetComponent<SplinePath>();
    GameObject* p0 = level->Find("Path/P0");
    GameObject* p1 = level->Find("Path/P1");
    GameObject* p2 = level->Find("Path/P2");
    GameObject* stranger = level->Find("Stranger");

    EXPECT_NEAR(path->Length(), 20.f, 1e-3f);
    EXPECT_EQ(path->ControlPointCount(), 3);
    EXPECT_FLOAT_EQ(path->RelativeOf(*p0).value(), 0.f);
    EXPECT_NEAR(path->RelativeOf(*p1).value(), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(path->RelativeOf(*p2).value(), 1.f);
    EXPECT_FALSE(path->RelativeOf(*stranger).has_value());
    EXPECT_EQ(path->NextControlPoint(*p0), p1);
    EXPECT_EQ(path->NextControlPoint(*p2), nullptr);
    EXPECT_EQ(path->NextControlPoint(*stranger), nullptr);
    ExpectNear(path->PositionAt(0.25f, Space::Local), {5, 0, 0});
    // World space adds the path object's own z of 5 to the local answer.
    ExpectNear(path->PositionAt(0.25f), {5, 0, 5});

    auto* rider = level->Find("Rider")->GetComponent<PathFollower>();
    // Four steps of 0.25 s at speed 5 cover 5 of the 20 units, a relative position of 0.25.
    TestHarness::Step(4, 0.25f);
    EXPECT_NEAR(rider->RelativePosition(), 0.25f, 1e-4f);
    ExpectNear(rider->Position(), {5, 0, 5});
    ExpectNear(rider->GetTransform().Forward(), {1, 0, 0});
}

TEST_F(SplinePathTest, ArcLengthAndOrientationOfACurvedPath) {
    // A half circle of radius 10 in the XZ plane, from (10, 0, 0) round to (-10, 0, 0) through -Z.
    std::vector<glm::vec3> points;
    // Nine points 22.5 degrees apart; i = 4 gives (0, 0, -10), the top of the arc at relative
    // position 0.5.
    for (int i = 0; i <= 8; ++i) {
        const float a = static_cast<float>(i) / 8.f * std::numbers::pi_v<float>;
        points.push_back({10.f * std::cos(a), 0.f, -10.f * std::sin(a)});
    }
    SplinePath* path = MakePath(points);
    EXPECT_NEAR(path->Length(), 10.f * std::numbers::pi_v<float>, 0.05f);
    // Equal arcs between the points: relative positions are proportional to distance.
    for (int i = 0; i <= 8; ++i) {
        EXPECT_NEAR(path->Curve().RelativeOfControlPoint(i), static_cast<float>(i) / 8.f, 2e-3f) << i;
    }
    // At the top of the arc the path runs along -X, level.
    const glm::quat top = path->OrientationAt(0.5f);
    ExpectNear(top * glm::vec3(0, 0, -1), {-1, 0, 0});
    ExpectNear(top * glm::vec3(0, 1, 0), {0, 1, 0});

    // Turning the path object turns the world answers and leaves the local ones.
    path->GetTransform().SetRotation(glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0)));
    // A quarter turn about +Y takes -X to +Z and (10, 0, 0) to (0, 0, -10).
    ExpectNear(path->OrientationAt(0.5f, Space::Local) * glm::vec3(0, 0, -1), {-1, 0, 0});
    ExpectNear(path->OrientationAt(0.5f) * glm::vec3(0, 0, -1), {0, 0, 1});
    ExpectNear(path->PositionAt(0.f), {0, 0, -10});
    // Tilting it keeps the world orientation's up as near the world's up as the tangent allows.
    path->GetTransform().SetRotation(glm::angleAxis(glm::radians(30.f), glm::vec3(1, 0, 0)));
    // The path's local right axis at the top is -Z. Carrying it through the tilt would give it a y
    // of sin 30 = 0.5, so a zero dot product shows that the world orientation is built against the
    // world's up instead.
    const glm::quat tilted = path->OrientationAt(0.5f);
    EXPECT_NEAR(glm::dot(tilted * glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)), 0.f, 1e-4f); // no roll
}

TEST_F(SplinePathTest, MovingAControlPointRebuildsTheCurve) {
    SplinePath* path = MakePath({{0, 0, 0}, {10, 0, 0}});
    EXPECT_NEAR(path->Length(), 10.f, 1e-4f);
    const auto version = path->Version();
    // Length has just brought the curve up to date, so there is nothing to rebuild and Refresh
    // reports false.
    EXPECT_FALSE(path->Refresh());
    path->ControlPoint(1)->GetTransform().SetLocalPosition({0, 0, -4});
    EXPECT_NEAR(path->Length(), 4.f, 1e-4f);
    EXPECT_GT(path->Version(), version);
    GameObject* extra = GameObject::Create("P2", scene);
    extra->GetTransform().SetParent(&path->GetTransform(), false);
    extra->GetTransform().SetLocalPosition({0, 0, -10});
    // The new child counts as a third point: 4 units to P1 and 6 more to P2.
    EXPECT_NEAR(path->Length(), 10.f, 1e-3f);
    EXPECT_EQ(path->NextControlPoint(*path->ControlPoint(1)), extra);
}

TEST_F(SplinePathTest, FollowerPassesEachControlPointInTheFrameItCrossesIt) {
    SplinePath* path = MakePath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {29, 0, 0}});
    PathFollower* rider = MakeFollower(path, 10.f, 0.f);
    std::vector<std::pair<int, std::string>> passed;
    int frame = 0;
    // The handler captures frame by reference, so it records the value the loops below have
    // reached.
    rider->ControlPointPassed()
        .Subscribe([&](GameObject* p) { passed.emplace_back(frame, p->Name()); })
        .AddTo(*rider);
    for (frame = 1; frame <= 14; ++frame) {
        TestHarness::Step(1, 0.3f); // 3 units a frame, so no frame ends on a point
    }
    // The rider reaches 12 in frame 4, 21 in frame 7 and is held at 29 in frame 10. P0, where it
    // starts, is not reported.
    EXPECT_EQ(passed, (std::vector<std::pair<int, std::string>>{{4, "P1"}, {7, "P2"}, {10, "P3"}}));
    EXPECT_TRUE(rider->AtEnd());
    ExpectNear(rider->Position(), {29, 0, 0});

    // Back the other way, passing the points in reverse and stopping at the start.
    passed.clear();
    // At 7.5 units a frame from 29 the rider reaches 21.5, 14, 6.5 and then the start. P3 is left
    // without being reported.
    rider->SetSpeed(-30.f);
    for (frame = 1; frame <= 8; ++frame) {
        TestHarness::Step(1, 0.25f);
    }
    EXPECT_EQ(passed, (std::vector<std::pair<int, std::string>>{{2, "P2"}, {3, "P1"}, {4, "P0"}}));
    EXPECT_TRUE(rider->AtEnd());

    // A destroyed path leaves the follower standing.
    GameObject::DestroyImmediate(&path->Owner());
    TestHarness::Step(2, 0.25f);
    EXPECT_EQ(rider->Path(), nullptr);
}

TEST_F(SplinePathTest, StoppingInTheEventLeavesTheFollowerExactlyOnThePoint) {
    SplinePath* path = MakePath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    PathFollower* rider = MakeFollower(path, 10.f, 0.f);
    std::vector<std::string> passed;
    rider->ControlPointPassed()
        .Subscribe([&](GameObject* p) {
            passed.push_back(p->Name());
            // When the event is raised the follower already stands on the point, not at the 12
            // units the frame would have reached.
            ExpectNear(rider->Position(), p->GetTransform().Position());
            rider->SetSpeed(0.f);
        })
        .AddTo(*rider);
    TestHarness::Step(4, 0.3f); // 12 units: past P1
    EXPECT_EQ(passed, (std::vector<std::string>{"P1"}));
    ExpectNear(rider->Position(), {10, 0, 0});
    rider->SetSpeed(10.f);
    TestHarness::Step(2, 0.3f); // leaving P1 doesn't pass it again
    EXPECT_EQ(passed, (std::vector<std::string>{"P1"}));
    ExpectNear(rider->Position(), {16, 0, 0});
}

TEST_F(SplinePathTest, StoppedFollowerKeepsTurningTowardsThePath) {
    SplinePath* path = MakePath({{0, 0, 0}, {10, 0, 0}}); // runs along +X
    PathFollower* rider = MakeFollower(path, 0.f, 0.15f);
    TestHarness::Step(1, 0.02f);
    rider->SetRotation(glm::quat(1, 0, 0, 0)); // facing -Z: a quarter turn off
    const glm::quat target = path->OrientationAt(0.f);
    float angle = AngleBetween(rider->Rotation(), target);
    EXPECT_NEAR(angle, 90.f, 1e-2f);
    int frames = 0;
    while (angle > 5.f && frames < 120) {
        TestHarness::Step(1, 1.f / 60.f);
        const float next = AngleBetween(rider->Rotation(), target);
        EXPECT_LT(next, angle);
        angle = next;
        ++frames;
    }
    EXPECT_LE(angle, 5.f);
    EXPECT_GT(frames, 10); // smoothed, not snapped
    // ln(90 / 5) is about 2.89; times 0.15 s at 60 frames a second that makes about 26 frames.
    EXPECT_LT(frames, 40); // about 2.9 time constants
    ExpectNear(rider->Position(), {0, 0, 0});

    rider->SetOrientationSmoothing(0.f);
    rider->SetRotation(glm::quat(1, 0, 0, 0));
    TestHarness::Step(1, 1.f / 60.f);
    EXPECT_LT(AngleBetween(rider->Rotation(), target), 1e-2f);
}
