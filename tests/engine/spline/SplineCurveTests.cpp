/*
 * Checks a curve through control points against values worked out by hand or measured on the curve
 * itself. Most tests build a curve from a short point list and query it by relative position,
 * where 0 is the start, 1 the end and equal steps cover equal distances. Degenerate input such as
 * no points, one point or repeated points must give finite, defined answers. The global allocation
 * operators are replaced for the whole test program, and a counter that one test switches on shows
 * that queries do not touch the heap.
 */
#include "engine/spline/SplineCurve.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <limits>
#include <new>
#include <numbers>
#include <vector>

using Engine::Spline::SplineCurve;

// Counts heap allocations while a test asks for it, to prove that queries allocate nothing.
namespace {
// The switch is off except around the measured loop, so allocations by gtest and by other tests
// leave the counter alone. Neither variable is synchronised, so the counting is meant for a single
// thread.
bool g_countAllocations = false;
std::size_t g_allocations = 0;
} // namespace

// GCC takes the free() below for a mismatch with the replaced operator new; the pair is consistent.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
// Replaces the global operator for everything linked into this program. As in the standard one,
// failure throws instead of returning null.
void* operator new(std::size_t size) {
    if (g_countAllocations) {
        ++g_allocations;
    }
    // malloc(0) may return null, which would look like a failure here. Asking for one byte gives a
    // valid, distinct pointer for empty requests too.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
// The array form forwards to the operator above, so an array allocation is counted exactly once.
void* operator new[](std::size_t size) {
    return operator new(size);
}
// Memory now comes from malloc, so every form of delete has to end in free. The sized forms below
// are needed as well, because the compiler may choose them when it knows the size.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The check is written as "at most the tolerance", so a NaN in the actual value fails it, since
// comparisons with NaN are false. The failure does not end the test, and the text in what tells
// which check it was.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance, const char* what) {
    EXPECT_LE(glm::length(actual - expected), tolerance)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

// Length of the curve between two relative positions, measured independently by a fine polyline.
float PolylineLength(const SplineCurve& curve, float from, float to, int steps = 4000) {
    float length = 0.f;
    glm::vec3 previous = curve.PositionAt(from);
    for (int i = 1; i <= steps; ++i) {
        const glm::vec3 p =
            curve.PositionAt(from + (to - from) * static_cast<float>(i) / static_cast<float>(steps));
        length += glm::length(p - previous);
        previous = p;
    }
    return length;
}

// The arc lies in the XZ plane and runs from (radius, 0, 0) to (0, 0, radius), both ends included.
// It needs at least two points, since the angle is divided by points - 1. Seven points stand 15
// degrees apart, and the one with index 3 is at 45 degrees.
std::vector<glm::vec3> QuarterCircle(float radius, int points) {
    std::vector<glm::vec3> out;
    for (int i = 0; i < points; ++i) {
        const float a = 0.5f * Pi * static_cast<float>(i) / static_cast<float>(points - 1);
        out.emplace_back(radius * std::cos(a), 0.f, radius * std::sin(a));
    }
    return out;
}

// Seven distinct points with uneven gaps, from about 4.1 to 13.7 units, and changes in height. A
// curve that gave each segment an equal share of the relative range would fail on it. Several
// tests rely on the last index being 6.
const std::vector<glm::vec3> Winding = {{0.f, 0.f, 0.f},  {4.f, 0.f, 1.f},   {5.f, 1.f, 6.f},
                                        {1.f, 0.f, 9.f},  {-3.f, 2.f, 9.5f}, {-3.5f, 2.f, 20.f},
                                        {10.f, 0.f, 21.f}};

} // namespace

TEST(SplineCurve, StraightLineLengthIsTheDistance) {
    const std::vector<glm::vec3> points = {
        {0.f, 0.f, 0.f}, {2.f, 0.f, 0.f}, {5.f, 0.f, 0.f}, {10.f, 0.f, 0.f}};
    const SplineCurve curve(points);
    EXPECT_NEAR(curve.Length(), 10.f, 1e-4f);
    // It stays on the line.
    for (int i = 0; i <= 100; ++i) {
        const glm::vec3 p = curve.PositionAt(static_cast<float>(i) / 100.f);
        EXPECT_NEAR(p.y, 0.f, 1e-5f);
        EXPECT_NEAR(p.z, 0.f, 1e-5f);
        // The gaps between the points are 2, 3 and 5, yet relative 0.5 must give x = 5. Position
        // follows distance and not the point index.
        EXPECT_NEAR(p.x, 10.f * static_cast<float>(i) / 100.f, 1e-3f);
    }
}

TEST(SplineCurve, TwoPointsGiveAStraightSegment) {
    const std::vector<glm::vec3> points = {{1.f, 2.f, 3.f}, {1.f, 2.f, 7.f}};
    const SplineCurve curve(points);
    EXPECT_NEAR(curve.Length(), 4.f, 1e-5f);
    // A quarter of the 4 units from z = 3 is z = 4.
    ExpectNear(curve.PositionAt(0.25f), {1.f, 2.f, 4.f}, 1e-5f, "quarter");
    ExpectNear(curve.TangentAt(0.5f), {0.f, 0.f, 1.f}, 1e-6f, "tangent");
}

TEST(SplineCurve, QuarterCircleLength) {
    const float radius = 10.f;
    const SplineCurve curve(QuarterCircle(radius, 7));
    const float expected = 0.5f * Pi * radius;
    // The arc is about 15.708 long, which allows a deviation of about 0.031. The curve only passes
    // through seven points of the circle and need not match it between them.
    EXPECT_NEAR(curve.Length(), expected, 2e-3f * expected);
    // The table's length is the curve's own length, whatever its deviation from the circle.
    EXPECT_NEAR(curve.Length(), PolylineLength(curve, 0.f, 1.f), 1e-3f);
    // And the curve stays close to the circle.
    for (int i = 0; i <= 50; ++i) {
        const glm::vec3 p = curve.PositionAt(static_cast<float>(i) / 50.f);
        EXPECT_NEAR(glm::length(p), radius, 0.01f * radius);
    }
}

TEST(SplineCurve, RelativePositionIsProportionalToDistance) {
    const SplineCurve curve(Winding);
    const float length = curve.Length();
    ASSERT_GT(length, 0.f);
    EXPECT_NEAR(PolylineLength(curve, 0.f, 1.f, 20000), length, 1e-4f * length);
    // Each value measures the curve from the start to r, so an error in the distance mapping
    // appears at the place where it arises and not only in the total.
    for (const float r : {0.1f, 0.25f, 0.333f, 0.5f, 0.77f, 0.9f}) {
        EXPECT_NEAR(PolylineLength(curve, 0.f, r, 20000), r * length, 1e-4f * length) << "relative " << r;
    }
    // Equal relative steps cover equal distances.
    const glm::vec3 a = curve.PositionAt(0.40f);
    const glm::vec3 b = curve.PositionAt(0.41f);
    const glm::vec3 c = curve.PositionAt(0.80f);
    const glm::vec3 d = curve.PositionAt(0.81f);
    // The allowed difference is a thousandth of the step plus a small constant. For a length of 43
    // that is about 0.0005, against steps of about 0.43.
    EXPECT_NEAR(glm::length(b - a), glm::length(d - c), 1e-3f * 0.01f * length + 1e-4f);
    EXPECT_NEAR(curve.DistanceAt(0.5f), 0.5f * length, 1e-6f * length);
    // DistanceAt and RelativeAtDistance undo each other: one multiplies by the length, the other
    // divides by it.
    EXPECT_NEAR(curve.RelativeAtDistance(0.25f * length), 0.25f, 1e-6f);
}

TEST(SplineCurve, PassesThroughEveryControlPoint) {
    for (const auto& points : {Winding, QuarterCircle(3.f, 5)}) {
        const SplineCurve curve(points);
        float previous = -1.f;
        for (int i = 0; i < curve.ControlPointCount(); ++i) {
            const float r = curve.RelativeOfControlPoint(i);
            // Starting from -1 lets the first point pass with 0. After that the values must rise
            // strictly, which holds only because neighbouring points in both lists differ.
            EXPECT_GT(r, previous);
            previous = r;
            ExpectNear(curve.PositionAt(r), points[static_cast<std::size_t>(i)], 1e-4f * curve.Length(),
                       "control point");
        }
        // The ends are compared exactly, so rounding in the summed lengths must not leave the last
        // point just below 1.
        EXPECT_EQ(curve.RelativeOfControlPoint(0), 0.f);
        EXPECT_EQ(curve.RelativeOfControlPoint(curve.ControlPointCount() - 1), 1.f);
        ExpectNear(curve.PositionAt(0.f), points.front(), 1e-5f, "start");
        ExpectNear(curve.PositionAt(1.f), points.back(), 1e-4f, "end");
    }
}

TEST(SplineCurve, EndTangentsHeadAtTheNeighbour) {
    const SplineCurve curve(Winding);
    ExpectNear(curve.TangentAt(0.f), glm::normalize(Winding[1] - Winding[0]), 1e-4f, "start tangent");
    ExpectNear(curve.TangentAt(1.f), glm::normalize(Winding[6] - Winding[5]), 1e-4f, "end tangent");
}

TEST(SplineCurve, TangentIsUnitAndAlongTheCurve) {
    const SplineCurve curve(Winding);
    // The loop leaves out both ends. With r from 0.005 to 0.995 and h = 0.001, the samples stay
    // inside the unit range, and clamping cannot shorten the chord.
    for (int i = 1; i < 200; ++i) {
        const float r = static_cast<float>(i) / 200.f;
        const glm::vec3 t = curve.TangentAt(r);
        EXPECT_NEAR(glm::length(t), 1.f, 1e-5f);
        const float h = 1e-3f;
        const glm::vec3 chord = glm::normalize(curve.PositionAt(r + h) - curve.PositionAt(r - h));
        // A dot product of 0.999 between unit vectors is an angle of about 2.6 degrees, which
        // leaves room for the bend across the short chord.
        EXPECT_GT(glm::dot(t, chord), 0.999f) << "relative " << r;
    }
}

TEST(SplineCurve, OrientationLooksAlongAStraightSegment) {
    const std::vector<glm::vec3> points = {{0.f, 0.f, 0.f}, {5.f, 0.f, 0.f}, {10.f, 0.f, 0.f}};
    const SplineCurve curve(points);
    const glm::quat q = curve.OrientationAt(0.3f);
    ExpectNear(q * glm::vec3(0.f, 0.f, -1.f), {1.f, 0.f, 0.f}, 1e-5f, "forward");
    ExpectNear(q * glm::vec3(0.f, 1.f, 0.f), {0.f, 1.f, 0.f}, 1e-5f, "up");
    EXPECT_NEAR(glm::length(q), 1.f, 1e-6f);

    // Along -Z (the engine's forward) with +Y up the orientation is the identity.
    const std::vector<glm::vec3> alongZ = {{0.f, 0.f, 0.f}, {0.f, 0.f, -5.f}};
    const glm::quat identity = SplineCurve(alongZ).OrientationAt(0.5f);
    // Only the size of w is tested, because q and -q describe the same rotation.
    EXPECT_NEAR(std::abs(identity.w), 1.f, 1e-6f);
}

TEST(SplineCurve, OrientationKeepsUpAsCloseAsTheTangentAllows) {
    // A climbing straight: forward follows the slope, local up leans back but stays in the plane.
    const std::vector<glm::vec3> points = {{0.f, 0.f, 0.f}, {0.f, 3.f, 4.f}};
    const SplineCurve curve(points);
    const glm::quat q = curve.OrientationAt(0.5f);
    // The segment from (0, 0, 0) to (0, 3, 4) has length 5, so forward is (0, 0.6, 0.8). Taking
    // the part along forward out of (0, 1, 0) leaves (0, 0.64, -0.48), and normalising that gives
    // the expected up (0, 0.8, -0.6).
    ExpectNear(q * glm::vec3(0.f, 0.f, -1.f), {0.f, 0.6f, 0.8f}, 1e-5f, "forward");
    ExpectNear(q * glm::vec3(0.f, 1.f, 0.f), {0.f, 0.8f, -0.6f}, 1e-5f, "up");
    // Up parallel to the tangent: still a valid rotation looking along it.
    const std::vector<glm::vec3> vertical = {{0.f, 0.f, 0.f}, {0.f, 5.f, 0.f}};
    // Nothing is left of up once its part along the tangent is removed, so another axis has to
    // stand in. The test fixes the forward direction and the unit length but leaves the roll open.
    const glm::quat v = SplineCurve(vertical).OrientationAt(0.5f, {0.f, 1.f, 0.f});
    ExpectNear(v * glm::vec3(0.f, 0.f, -1.f), {0.f, 1.f, 0.f}, 1e-5f, "vertical forward");
    EXPECT_NEAR(glm::length(v), 1.f, 1e-5f);
}

TEST(SplineCurve, EmptyCurveAnswersWithOriginAndIdentity) {
    const SplineCurve curve;
    EXPECT_EQ(curve.ControlPointCount(), 0);
    EXPECT_EQ(curve.Length(), 0.f);
    EXPECT_EQ(curve.PositionAt(0.5f), glm::vec3(0.f));
    EXPECT_EQ(curve.TangentAt(0.5f), glm::vec3(0.f, 0.f, -1.f));
    EXPECT_EQ(curve.OrientationAt(0.5f), glm::quat(1.f, 0.f, 0.f, 0.f));
    EXPECT_EQ(curve.RelativeOfControlPoint(0), 0.f);
    EXPECT_FALSE(curve.NextControlPoint(0).has_value());
    // On a curve with points, -1 leads to point 0. Here there is no point 0, so the answer has to
    // stay empty.
    EXPECT_FALSE(curve.NextControlPoint(-1).has_value());
    // The length is zero, so a plain division would give infinity. The defined answer is 0.
    EXPECT_EQ(curve.RelativeAtDistance(3.f), 0.f);
    const SplineCurve fromEmptyList(std::vector<glm::vec3>{});
    EXPECT_EQ(fromEmptyList.PositionAt(1.f), glm::vec3(0.f));
}

TEST(SplineCurve, OnePointIsThatPoint) {
    const std::vector<glm::vec3> points = {{3.f, -1.f, 2.f}};
    const SplineCurve curve(points);
    EXPECT_EQ(curve.Length(), 0.f);
    for (const float r : {0.f, 0.5f, 1.f}) {
        EXPECT_EQ(curve.PositionAt(r), points[0]);
        // One point has no direction, so the tangent falls back to the engine's forward, which
        // matches the identity orientation.
        EXPECT_EQ(curve.TangentAt(r), glm::vec3(0.f, 0.f, -1.f));
        EXPECT_EQ(curve.OrientationAt(r), glm::quat(1.f, 0.f, 0.f, 0.f));
    }
    EXPECT_EQ(curve.RelativeOfControlPoint(0), 0.f);
    EXPECT_FALSE(curve.NextControlPoint(0).has_value());
}

TEST(SplineCurve, AllPointsEqualIsThatPoint) {
    const std::vector<glm::vec3> points(4, glm::vec3(1.f, 1.f, 1.f));
    const SplineCurve curve(points);
    EXPECT_EQ(curve.Length(), 0.f);
    EXPECT_EQ(curve.PositionAt(0.7f), points[0]);
    // Stepping to the next point goes by index and works even when the curve has no length.
    // Relative positions cannot tell the points apart, so even the last one reports 0 instead of
    // 1.
    EXPECT_EQ(curve.NextControlPoint(2), 3);
    EXPECT_EQ(curve.RelativeOfControlPoint(3), 0.f);
}

TEST(SplineCurve, DuplicateConsecutivePointsProduceNoNaN) {
    const std::vector<glm::vec3> points = {{0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, {4.f, 0.f, 0.f}, {4.f, 0.f, 0.f},
                                           {4.f, 0.f, 0.f}, {4.f, 0.f, 3.f}, {4.f, 0.f, 3.f}};
    const SplineCurve curve(points);
    EXPECT_TRUE(std::isfinite(curve.Length()));
    // The three distinct places are joined by straight distances of 4 and 3, and a curve through
    // them cannot be shorter than 7. The small allowance covers rounding.
    EXPECT_GT(curve.Length(), 7.f - 1e-3f);
    for (int i = 0; i <= 500; ++i) {
        const float r = static_cast<float>(i) / 500.f;
        // The fatal form stops at the first bad sample and prints its position, where the other
        // form could repeat the failure for hundreds of samples.
        ASSERT_TRUE(Finite(curve.PositionAt(r))) << r;
        const glm::vec3 t = curve.TangentAt(r);
        ASSERT_TRUE(Finite(t)) << r;
        ASSERT_NEAR(glm::length(t), 1.f, 1e-5f) << r;
        const glm::quat q = curve.OrientationAt(r);
        ASSERT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z))
            << r;
    }
    // Coinciding points share their relative position, and the curve passes through them.
    EXPECT_EQ(curve.RelativeOfControlPoint(0), curve.RelativeOfControlPoint(1));
    EXPECT_EQ(curve.RelativeOfControlPoint(2), curve.RelativeOfControlPoint(4));
    // Points 5 and 6 coincide at the end, so both lie at the full length.
    EXPECT_EQ(curve.RelativeOfControlPoint(5), 1.f);
    EXPECT_EQ(curve.RelativeOfControlPoint(6), 1.f);
    ExpectNear(curve.PositionAt(curve.RelativeOfControlPoint(3)), points[3], 1e-4f, "duplicate");
}

TEST(SplineCurve, ReversingPathStillHasATangent) {
    // A B A stops at B and comes back; the tangent there is the direction it leaves in.
    const std::vector<glm::vec3> points = {{0.f, 0.f, 0.f}, {5.f, 0.f, 0.f}, {0.f, 0.f, 0.f}};
    const SplineCurve curve(points);
    // The two neighbours of B are the same point, so a direction taken from their difference would
    // be zero, and normalising it would give NaN.
    const glm::vec3 t = curve.TangentAt(curve.RelativeOfControlPoint(1));
    ASSERT_TRUE(Finite(t));
    EXPECT_NEAR(glm::length(t), 1.f, 1e-5f);
    EXPECT_NEAR(curve.Length(), 10.f, 1e-3f);
}

TEST(SplineCurve, NextControlPoint) {
    const SplineCurve curve(Winding);
    EXPECT_EQ(curve.NextControlPoint(0), 1);
    EXPECT_EQ(curve.NextControlPoint(5), 6);
    EXPECT_FALSE(curve.NextControlPoint(6).has_value());
    EXPECT_FALSE(curve.NextControlPoint(100).has_value());
    // The largest int checks that the range test does not first add one to the index, which would
    // overflow.
    EXPECT_FALSE(curve.NextControlPoint(std::numeric_limits<int>::max()).has_value());
    // From -1 the next point is the first one, so a walk over all points can start before the
    // curve.
    EXPECT_EQ(curve.NextControlPoint(-1), 0);
}

TEST(SplineCurve, RelativeOutsideTheUnitRangeIsClamped) {
    const SplineCurve curve(Winding);
    EXPECT_EQ(curve.PositionAt(-1.f), curve.PositionAt(0.f));
    EXPECT_EQ(curve.PositionAt(2.f), curve.PositionAt(1.f));
    // NaN compares false with both limits and would slip through an ordinary clamp, so it needs
    // its own handling and counts as 0.
    EXPECT_EQ(curve.PositionAt(std::numeric_limits<float>::quiet_NaN()), curve.PositionAt(0.f));
    EXPECT_EQ(curve.RelativeOfControlPoint(-3), 0.f);
    EXPECT_EQ(curve.RelativeOfControlPoint(99), 1.f);
}

TEST(SplineCurve, RebuildTakesTheMovedPoints) {
    std::vector<glm::vec3> points = {{0.f, 0.f, 0.f}, {5.f, 0.f, 0.f}, {10.f, 0.f, 0.f}};
    SplineCurve curve(points);
    EXPECT_NEAR(curve.Length(), 10.f, 1e-4f);
    points[1] = {5.f, 0.f, 5.f};
    curve.Rebuild(points);
    // Moving the middle point makes two legs of sqrt(50), about 7.07 each, so any curve through
    // the points is at least 14.14 long.
    EXPECT_GT(curve.Length(), 14.f);
    ExpectNear(curve.PositionAt(curve.RelativeOfControlPoint(1)), points[1], 1e-3f, "moved point");
    points.push_back({10.f, 0.f, 10.f});
    curve.Rebuild(points);
    EXPECT_EQ(curve.ControlPointCount(), 4);
    ExpectNear(curve.PositionAt(1.f), points.back(), 1e-4f, "new end");
    // Rebuilding with no points must drop the old shape entirely, so the curve answers like one
    // that was never given any.
    curve.Rebuild({});
    EXPECT_EQ(curve.Length(), 0.f);
    EXPECT_EQ(curve.PositionAt(0.5f), glm::vec3(0.f));
}

TEST(SplineCurve, QueriesAllocateNothing) {
    // The curve is built before counting starts, since building it may allocate. Only the queries
    // are under test.
    const SplineCurve curve(Winding);
    float sink = 0.f;
    g_allocations = 0;
    g_countAllocations = true;
    for (int i = 0; i <= 1000; ++i) {
        const float r = static_cast<float>(i) / 1000.f;
        // Every result goes into sink, which is checked at the end, so the compiler cannot discard
        // the calls as unused.
        sink += curve.PositionAt(r).x + curve.TangentAt(r).y + curve.OrientationAt(r).w;
        sink += curve.RelativeOfControlPoint(i % 7) + curve.DistanceAt(r) + curve.RelativeAtDistance(r);
        // The remainder of 8 runs from 0 to 7 and so includes the last point and an index beyond
        // it. The path without a next point is measured as well.
        sink += static_cast<float>(curve.NextControlPoint(i % 8).value_or(0)) + curve.Length();
    }
    // Counting ends before the assertions, because gtest may allocate while it evaluates and
    // reports them.
    g_countAllocations = false;
    EXPECT_EQ(g_allocations, 0u);
    EXPECT_TRUE(std::isfinite(sink));
}
