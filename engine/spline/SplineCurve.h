#pragma once
// Curve math of a spline path, without scene objects: a smooth curve through an ordered list of
// control points (centripetal Catmull-Rom, alpha 0.5, so no cusps or loops inside a segment), with
// an arc-length table so that a relative position 0..1 is proportional to the distance travelled
// along the curve. A path component and a path follower wrap it.
//
// The end tangents come from reflection: a phantom point before the first control point at
// 2 P0 - P1 and one after the last at 2 Pn-1 - Pn-2, so the curve leaves and enters its ends heading
// straight at its neighbour.
//
// Degenerate input: no points give an empty curve (length 0, positions at the origin, tangent -Z,
// orientation identity); one point, or points that all coincide, give a curve of length 0 at that
// point. Consecutive control points that coincide (closer than DuplicateDistance) share one place on
// the curve and never produce NaN.
//
// Queries allocate nothing; only construction and Rebuild do.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <span>
#include <vector>

namespace Engine::Spline {

class SplineCurve {
public:
    // Consecutive control points closer than this count as one.
    static constexpr float DuplicateDistance = 1e-5f;
    // Arc-length table resolution; each entry is integrated by 5-point Gauss-Legendre quadrature and
    // queries refine between entries, so 16 per segment keep distances accurate to about 1e-6 of the
    // segment's length.
    static constexpr int SamplesPerSegment = 16;

    SplineCurve() = default;
    explicit SplineCurve(std::span<const glm::vec3> controlPoints) { Rebuild(controlPoints); }

    // Takes the control points again (a level designer moved some); the memory already taken is reused.
    void Rebuild(std::span<const glm::vec3> controlPoints);

    int ControlPointCount() const { return static_cast<int>(_controlPoints.size()); }
    const std::vector<glm::vec3>& ControlPoints() const { return _controlPoints; }
    // Arc length of the whole curve.
    float Length() const { return _length; }

    // relative is clamped to [0, 1] (NaN reads as 0); 0 is the first control point, 1 the last.
    glm::vec3 PositionAt(float relative) const;
    // Unit direction of travel at relative; -Z (forward) on a curve of length 0. Where the curve comes to a
    // momentary stop (it reverses along the path, A B A), the direction it leaves in.
    glm::vec3 TangentAt(float relative) const;
    // The rotation that turns local -Z (forward) onto TangentAt(relative) and local +Y as close to
    // up as the tangent allows. With up parallel to the tangent (or zero), the world axis least
    // aligned with the tangent stands in for it. Identity on a curve of length 0.
    glm::quat OrientationAt(float relative, const glm::vec3& up = glm::vec3(0.f, 1.f, 0.f)) const;

    // Relative position of a control point; coinciding consecutive points share theirs.
    // An index outside [0, ControlPointCount()) is clamped; 0 on an empty curve.
    float RelativeOfControlPoint(int index) const;
    // The control point after index; none after the last (or when there are no points).
    // A negative index gives the first control point.
    std::optional<int> NextControlPoint(int index) const;

    // Distance along the curve at relative, and back.
    float DistanceAt(float relative) const;
    float RelativeAtDistance(float distance) const;

private:
    // One cubic per segment: p(u) = ((A u + B) u + C) u + D for u in [0, 1].
    struct Segment {
        glm::vec3 A{0.f};
        glm::vec3 B{0.f};
        glm::vec3 C{0.f};
        glm::vec3 D{0.f};
        glm::vec3 Chord{0.f};

        glm::vec3 Position(float u) const { return ((A * u + B) * u + C) * u + D; }
        glm::vec3 Derivative(float u) const { return (3.f * A * u + 2.f * B) * u + C; }
        float Speed(float u) const;
        float ArcLength(float u0, float u1) const;
    };

    struct Location {
        int Segment = 0;
        float U = 0.f;
    };

    Location Locate(float relative) const;

    std::vector<glm::vec3> _controlPoints;
    std::vector<Segment> _segments;
    // Cumulative distance at every table entry: SamplesPerSegment entries per segment, then the end.
    std::vector<float> _sampleDistances;
    // Cumulative distance at every control point.
    std::vector<float> _controlDistances;
    float _length = 0.f;
};

} // namespace Engine::Spline
