/*
 * Feeds scripted pointer records to the three-finger tap detector and counts how often it reports
 * a tap. Each table case is a list of timed steps, which Taps plays one at a time into a fresh
 * detector, so no state passes between cases. Within a case the detector keeps its state, which is
 * how the cases with two gestures check that it recovers for the next one.
 */
#include "engine/debugpanel/ThreeFingerTap.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using Engine::DebugPanel::ThreeFingerTap;
using Engine::Platform::PointerEvent;
using Engine::Platform::PointerPhase;

// One step of a gesture: a record at a time.
struct Step {
    // Seconds, passed to the detector as the current time, so no test has to wait.
    double At;
    int Id;
    PointerPhase Phase;
    // The default equals the press position that Taps fills in, so a step without a position is a
    // finger that hasn't moved.
    glm::vec2 Position{100.0f, 100.0f};
};

int Taps(const std::vector<Step>& steps) {
    ThreeFingerTap tap;
    int taps = 0;
    for (const Step& s : steps) {
        PointerEvent e;
        e.Id = s.Id;
        e.Phase = s.Phase;
        e.Position = s.Position;
        e.PressPosition = {100.0f, 100.0f};
        // The detector takes a span of events. With one event per call, even steps with equal
        // times arrive as separate calls.
        const PointerEvent one[] = {e};
        taps += tap.Feed(one, s.At, 1000.0f) ? 1 : 0;
    }
    return taps;
}

// Short names keep the table below readable.
constexpr PointerPhase Down = PointerPhase::Pressed;
constexpr PointerPhase Up = PointerPhase::Released;
constexpr PointerPhase Move = PointerPhase::Moved;

TEST(ThreeFingerTap, OnlyAQuickStillTapOfExactlyThreeFingersTogetherCounts) {
    struct Case {
        const char* Name;
        std::vector<Step> Steps;
        int Taps;
    };
    // The pairs bracket the limits: 0.25 s from first down to last up counts, 0.7 s doesn't; a
    // move to (120, 110), about 22 from the press, counts, one to (100, 200), 100 away, doesn't.
    // Id -1 is the mouse, so it and two fingers make three pointers but no tap.
    const std::vector<Case> cases = {
        {"three together",
         {{0, 0, Down}, {0.05, 1, Down}, {0.1, 2, Down}, {0.2, 0, Up}, {0.2, 1, Up}, {0.25, 2, Up}},
         1},
        {"twice in a row",
         {{0, 0, Down},
          {0, 1, Down},
          {0, 2, Down},
          {0.1, 0, Up},
          {0.1, 1, Up},
          {0.1, 2, Up},
          {1, 0, Down},
          {1, 1, Down},
          {1, 2, Down},
          {1.1, 0, Up},
          {1.1, 1, Up},
          {1.1, 2, Up}},
         2},
        {"a small wobble",
         {{0, 0, Down},
          {0, 1, Down},
          {0, 2, Down},
          {0.1, 1, Move, {120, 110}},
          {0.2, 0, Up},
          {0.2, 1, Up, {120, 110}},
          {0.2, 2, Up}},
         1},
        {"two fingers", {{0, 0, Down}, {0, 1, Down}, {0.1, 0, Up}, {0.1, 1, Up}}, 0},
        {"one after another",
         {{0, 0, Down}, {0.05, 0, Up}, {0.1, 1, Down}, {0.15, 1, Up}, {0.2, 2, Down}, {0.25, 2, Up}},
         0},
        {"held too long",
         {{0, 0, Down}, {0, 1, Down}, {0, 2, Down}, {0.7, 0, Up}, {0.7, 1, Up}, {0.7, 2, Up}},
         0},
        {"a drag",
         {{0, 0, Down},
          {0, 1, Down},
          {0, 2, Down},
          {0.1, 2, Move, {100, 200}},
          {0.2, 0, Up},
          {0.2, 1, Up},
          {0.2, 2, Up, {100, 200}}},
         0},
        {"four fingers",
         {{0, 0, Down},
          {0, 1, Down},
          {0, 2, Down},
          {0, 3, Down},
          {0.1, 0, Up},
          {0.1, 1, Up},
          {0.1, 2, Up},
          {0.1, 3, Up}},
         0},
        {"cancelled by a pause",
         {{0, 0, Down},
          {0, 1, Down},
          {0, 2, Down},
          {0.1, 0, PointerPhase::Cancelled},
          {0.1, 1, PointerPhase::Cancelled},
          {0.1, 2, PointerPhase::Cancelled}},
         0},
        {"the mouse is no finger",
         {{0, -1, Down}, {0, 0, Down}, {0, 1, Down}, {0.1, -1, Up}, {0.1, 0, Up}, {0.1, 1, Up}},
         0},
        {"a spoiled try, then a good one",
         {{0, 0, Down},
          {0, 1, Down},
          {0, 2, Down},
          {0, 3, Down},
          {0.1, 0, Up},
          {0.1, 1, Up},
          {0.1, 2, Up},
          {0.1, 3, Up},
          {0.5, 0, Down},
          {0.5, 1, Down},
          {0.5, 2, Down},
          {0.6, 0, Up},
          {0.6, 1, Up},
          {0.6, 2, Up}},
         1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Taps(c.Steps), c.Taps) << c.Name;
    }
}

} // namespace
