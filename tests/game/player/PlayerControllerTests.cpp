/*
 * Checks how PlayerController drives a PathFollower along a spline, stops at control points and
 * reports arrivals, and how the eyes follow. The scenes are JSON in which a rider carries the
 * follower, while the controller sits on another object and refers to it. SetSpline puts the rider
 * at the start and leaves it standing; ContinueMovement sets it off. At a stop in mid-path the
 * report waits until the heading is close enough to the path's, so two tests use slow turning to
 * make that wait visible. At the end of the path the report doesn't wait.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneLoader.h"
#include "engine/spline/PathFollower.h"
#include "engine/spline/Registration.h"
#include "engine/spline/SplinePath.h"
#include "game/player/IControlPoint.h"
#include "game/player/PlayerController.h"
#include "game/player/Registration.h"
#include "tests/support/GameHarness.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;
using Player::PlayerController;

namespace {

// Stands in for the level's control point: the player only needs the contract on the object.
class TestStop : public Component, public Player::IControlPoint {
public:
    template <class B>
    static void Describe(B&) {}
};

// A non-empty controller text replaces both default references, so it must name what it wants set
// and begin with its own comma, as it follows the value of _movementSpeed directly.
std::string PlayerObjects(float smoothing, const std::string& controller = "") {
    return R"({"name": "Rider", "components": [{"type": "PathFollower", "_orientationSmoothing": )" +
           std::to_string(smoothing) + R"(}]},
      {"name": "Eyes"},
      {"name": "Player", "components": [{"type": "PlayerController", "_movementSpeed": 10)" +
           (controller.empty() ? R"(, "_splineController": "Rider", "_eyes": "Eyes")" : controller) + "}]}";
}

class PlayerControllerTest : public testing::Test {
protected:
    void SetUp() override {
        TestHarness::ResetGame();
        Spline::RegisterTypes();
        Player::RegisterTypes();
        Data::Registry::RegisterComponent<TestStop>("TestStop");
    }
    void TearDown() override { TestHarness::ResetGame(); }

    // Stops (TestStop) at the start, at the corner after a sharp turn and at the end; the bend
    // between them is a plain spline point.
    void LoadLevel(float smoothing) {
        level = TestHarness::LoadSceneJson(R"({"objects": [
          {"name": "Path", "components": [{"type": "SplinePath"}], "children": [
            {"name": "Start", "position": [0, 0, 0], "components": [{"type": "TestStop"}]},
            {"name": "Bend", "position": [0, 0, -20]},
            {"name": "Corner", "position": [20, 0, -25], "components": [{"type": "TestStop"}]},
            {"name": "End", "position": [20, 0, -45], "components": [{"type": "TestStop"}]}]},
          )" + PlayerObjects(smoothing) + "]}",
                                           "Level");
        ASSERT_NE(level, nullptr);
        player = level->Find("Player")->GetComponent<PlayerController>();
        follower = level->Find("Rider")->GetComponent<Spline::PathFollower>();
        path = level->Find("Path")->GetComponent<Spline::SplinePath>();
        ASSERT_NE(player, nullptr);
    }
    // Returns the interface rather than TestStop, so the pointer can be compared directly with the
    // one the arrival event delivers.
    Player::IControlPoint* StopAt(const char* name) const {
        return level->Find(std::string("Path/") + name)->GetComponent<TestStop>();
    }
    // Measured against the path at the corner wherever the follower is, so the value says nothing
    // about other points; the angle recorded at the end goes unchecked.
    float AngleToPath() const {
        const float at = path->RelativeOf(*level->Find("Path/Corner")).value();
        return PlayerController::Angle(follower->Rotation(), path->OrientationAt(at));
    }

    Scene* level = nullptr;
    PlayerController* player = nullptr;
    Spline::PathFollower* follower = nullptr;
    Spline::SplinePath* path = nullptr;
};

TEST_F(PlayerControllerTest, StopsAtLevelPointsAndReportsOnceFacingAlongThePath) {
    LoadLevel(1.0f); // slow turning, so the corner needs a wait
    player->SetSpline(path);
    EXPECT_FALSE(player->IsMoving());
    EXPECT_NEAR(glm::distance(player->Position(), glm::vec3(0.f)), 0.f, 1e-4f);

    struct Arrival {
        Player::IControlPoint* Point;
        int Frame;
        float Angle;
        bool Moving;
    };
    std::vector<Arrival> arrivals;
    int frame = 0;
    int stoppedAt = -1;
    player->ControlPointReached()
        .Subscribe([&](Player::IControlPoint* p) {
            // Recorded before ContinueMovement below, which would otherwise turn Moving to true
            // for the corner.
            arrivals.push_back({p, frame, AngleToPath(), player->IsMoving()});
            if (p == StopAt("Corner")) {
                player->ContinueMovement(); // at once, from inside the delivery
            }
        })
        .AddTo(player->Owner());
    follower->ControlPointPassed()
        .Subscribe([&](GameObject* p) {
            if (p->Name() == "Bend") {
                EXPECT_TRUE(player->IsMoving()) << "a plain spline point stopped the player";
            } else if (stoppedAt < 0) {
                stoppedAt = frame;
                EXPECT_FALSE(player->IsMoving());
            }
        })
        .AddTo(follower->Owner());

    player->ContinueMovement();
    // The frame counter is declared outside because the callbacks read it; the limit ends the loop
    // if an arrival is missing, and the count below then fails.
    for (frame = 0; frame < 1200 && arrivals.size() < 2; ++frame) {
        TestHarness::Step();
    }
    ASSERT_EQ(arrivals.size(), 2u);
    // The corner: stopped with the heading still far off, reported once within the limit.
    EXPECT_EQ(arrivals[0].Point, StopAt("Corner"));
    EXPECT_GT(arrivals[0].Frame, stoppedAt + 10);
    EXPECT_LE(arrivals[0].Angle, PlayerController::AlignedAngle);
    // Together with the line above, the angle must lie in the last half unit below the limit, so
    // the report has to come as soon as the limit is met.
    EXPECT_GT(arrivals[0].Angle, PlayerController::AlignedAngle - 0.5f) << "reported late";
    EXPECT_FALSE(arrivals[0].Moving);
    // The end: reported in the frame it stopped, without waiting for the heading.
    EXPECT_EQ(arrivals[1].Point, StopAt("End"));
    EXPECT_FALSE(arrivals[1].Moving);
    EXPECT_EQ(player->SplineController()->RelativePosition(), 1.f);
    const int endFrame = arrivals[1].Frame;
    TestHarness::Step(30);
    EXPECT_EQ(arrivals.size(), 2u);
    EXPECT_GT(endFrame, arrivals[0].Frame);
}

TEST_F(PlayerControllerTest, AnotherPathOrMovingOnCancelsAPendingArrival) {
    LoadLevel(1.0f);
    int reported = 0;
    // Counts over both passes and isn't reset, so a stray report in the first would fail the
    // second as well.
    player->ControlPointReached().Subscribe([&] { ++reported; }).AddTo(player->Owner());
    for (const bool reattach : {false, true}) {
        SCOPED_TRACE(reattach ? "SetSpline" : "ContinueMovement");
        player->SetSpline(path);
        player->ContinueMovement();
        // The first step runs without asking IsMoving; after that the loop ends when the corner
        // stops the player, or after 600 steps.
        for (int i = 0; i < 600 && (i == 0 || player->IsMoving()); ++i) {
            TestHarness::Step(); // up to the corner's stop
        }
        ASSERT_FALSE(player->IsMoving());
        // Confirms that the arrival is still pending, as otherwise there would be nothing to
        // cancel.
        ASSERT_GT(AngleToPath(), PlayerController::AlignedAngle);
        if (reattach) {
            player->SetSpline(path);
            TestHarness::StepSeconds(5.f);
            EXPECT_FALSE(player->IsMoving());
            EXPECT_EQ(follower->RelativePosition(), 0.f);
        } else {
            player->ContinueMovement();
            // At speed 10 this covers about 5 of the 20 units from the corner to the end, so the
            // player is still under way afterwards.
            TestHarness::StepSeconds(0.5f); // off the corner before the turn could finish
            EXPECT_TRUE(player->IsMoving());
        }
        EXPECT_EQ(reported, 0);
    }
}

TEST_F(PlayerControllerTest, EyesFollowWithALevelHeading) {
    level = TestHarness::LoadSceneJson(R"({"objects": [
      {"name": "Path", "rotation": [0, 90, 0], "components": [{"type": "SplinePath"}], "children": [
        {"name": "Foot", "position": [0, 0, 0]}, {"name": "Top", "position": [0, 12, -20]}]},
      )" + PlayerObjects(0.f) + "]}",
                                       "Level");
    ASSERT_NE(level, nullptr);
    player = level->Find("Player")->GetComponent<PlayerController>();
    follower = level->Find("Rider")->GetComponent<Spline::PathFollower>();
    path = level->Find("Path")->GetComponent<Spline::SplinePath>();
    Transform& eyes = level->Find("Eyes")->GetTransform();

    // The path object is turned a quarter about Y: the player starts facing along it in the world.
    player->SetSpline(path);
    EXPECT_LT(PlayerController::Angle(follower->Rotation(), path->OrientationAt(0.f)), 0.01f);
    // A quarter turn about Y takes -Z to -X, so the path climbs from the origin to (-20, 12, 0).
    EXPECT_NEAR(glm::distance(eyes.Forward(), glm::vec3(-1.f, 0.f, 0.f)), 0.f, 1e-4f);

    // Uphill, the follower pitches; the eyes don't.
    player->ContinueMovement();
    TestHarness::StepSeconds(1.f);
    // The straight climb has a forward y of 12 / sqrt(12 * 12 + 20 * 20), about 0.51, so 0.3
    // leaves room while still proving the pitch.
    EXPECT_GT(follower->GetTransform().Forward().y, 0.3f);
    EXPECT_NEAR(eyes.Forward().y, 0.f, 1e-5f);
    EXPECT_NEAR(glm::distance(eyes.Forward(), glm::vec3(-1.f, 0.f, 0.f)), 0.f, 1e-3f);
    for (int frame = 0; frame < 6; ++frame) { // frames with and without a physics step
        TestHarness::Step();
        EXPECT_LT(glm::distance(eyes.Position(), follower->Position()), 1e-5f) << "the view lags the player";
    }
    // One second at speed 10 along that slope climbs about 5 units, well over the 1 asked for.
    EXPECT_GT(eyes.Position().y, 1.f);

    // Facing straight up there is no heading: the eyes keep the last one instead of turning to NaN.
    player->SetSpline(nullptr);
    // With no spline attached, the path doesn't overwrite this rotation. A quarter turn about X
    // takes forward from -Z to +Y, which leaves a horizontal part of length 0 that can't be
    // normalised.
    follower->SetRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(1.f, 0.f, 0.f)));
    TestHarness::Step(3);
    EXPECT_NEAR(glm::distance(eyes.Forward(), glm::vec3(-1.f, 0.f, 0.f)), 0.f, 1e-3f);
}

TEST_F(PlayerControllerTest, BadSetUpFailsTheLoadNamingObjectAndField) {
    struct Case {
        std::string Controller;
        const char* Expected;
    };
    // The last case repeats _movementSpeed after the 10 that PlayerObjects writes, and relies on
    // the loader using the later value.
    const Case cases[] = {
        {R"(, "_eyes": "Eyes")", "_splineController is not set"},
        {R"(, "_splineController": "Rider")", "_eyes is not set"},
        {R"(, "_splineController": "Rider", "_eyes": "Eyes", "_movementSpeed": 0)", "_movementSpeed must be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected);
        // Clears the previous pass before another Bad is created; the types registered in SetUp
        // have to survive this, since the load needs them.
        TestHarness::ResetGame();
        Scene* bad = SceneManager::CreateScene("Bad");
        const Result<void> loaded = Data::LoadSceneText(
            R"({"objects": [)" + PlayerObjects(0.f, c.Controller) + "]}", "Bad.json", *bad);
        ASSERT_FALSE(loaded);
        EXPECT_NE(loaded.Error().find("Bad.json: object 'Player'"), std::string::npos) << loaded.Error();
        EXPECT_NE(loaded.Error().find(c.Expected), std::string::npos) << loaded.Error();
    }
}

} // namespace
