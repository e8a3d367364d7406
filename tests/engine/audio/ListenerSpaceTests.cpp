#include "engine/audio/ListenerSpace.h"

#include <gtest/gtest.h>
#include <limits>

namespace {
using Engine::Audio::ListenerSpace;

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(ListenerSpace, WorldPositionsLandInTheListenersFrame) {
    ListenerSpace space;
    // Standing at (10, 0, 0), looking down +x, up +y: +z world is to the listener's right.
    space.SetPose({10.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    struct Case {
        glm::vec3 World;
        float Blend;
        glm::vec3 Local;
    };
    for (const Case& c : {Case{{15, 0, 0}, 1.0f, {0, 0, -5}},    // ahead
                          Case{{10, 0, 3}, 1.0f, {3, 0, 0}},     // right
                          Case{{10, 2, 0}, 1.0f, {0, 2, 0}},     // above
                          Case{{15, 0, 0}, 0.5f, {0, 0, -2.5f}}, // halfway to the head
                          Case{{15, 0, 0}, 0.0f, {0, 0, 0}}}) {  // 2D: centred
        ExpectNear(space.ToListener(c.World, c.Blend), c.Local);
    }
}

TEST(ListenerSpace, DegeneratePoseKeepsTheLastOrientation) {
    ListenerSpace space;
    space.SetPose({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    space.SetPose({1, 0, 0}, {0, 1, 0}, {0, 1, 0}); // forward parallel to up: position still moves
    space.SetPose({1, 0, 0}, {0, 0, 0}, {0, 1, 0});
    space.SetPose({nan, 0, 0}, {nan, 0, 0}, {0, 1, 0});
    ExpectNear(space.Position(), {1, 0, 0});
    ExpectNear(space.Forward(), {1, 0, 0});
    ExpectNear(space.ToListener({3, 0, 0}, 1.0f), {0, 0, -2});
}

} // namespace
