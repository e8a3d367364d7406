#include "engine/spline/SplineCurve.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace Engine::Spline {
namespace {

// 5-point Gauss-Legendre on [-1, 1]: exact for polynomials up to degree 9, and the speed of a cubic
// is smooth enough between table entries for it to be accurate to single precision.
constexpr float GaussNodes[5] = {0.f, -0.5384693101056831f, 0.5384693101056831f, -0.9061798459386640f,
                                 0.9061798459386640f};
constexpr float GaussWeights[5] = {0.5688888888888889f, 0.4786286704993665f, 0.4786286704993665f,
                                   0.2369268850561891f, 0.2369268850561891f};

constexpr int NewtonSteps = 3;

float ClampRelative(float relative) {
    if (!(relative > 0.f)) {
        return 0.f; // also NaN
    }
    return relative < 1.f ? relative : 1.f;
}

// Centripetal knot spacing: the square root of the distance. Coinciding points (only possible for
// the neighbours of a segment, never its own two ends) fall back to the segment's own spacing.
float KnotSpacing(const glm::vec3& a, const glm::vec3& b, float fallback) {
    const float spacing = std::sqrt(glm::length(b - a));
    return spacing > 1e-4f ? spacing : fallback;
}

} // namespace

float SplineCurve::Segment::Speed(float u) const {
    return glm::length(Derivative(u));
}

float SplineCurve::Segment::ArcLength(float u0, float u1) const {
    const float half = 0.5f * (u1 - u0);
    const float mid = 0.5f * (u1 + u0);
    float sum = 0.f;
    for (int i = 0; i < 5; ++i) {
        sum += GaussWeights[i] * Speed(mid + half * GaussNodes[i]);
    }
    return sum * half;
}

void SplineCurve::Rebuild(std::span<const glm::vec3> controlPoints) {
    _controlPoints.assign(controlPoints.begin(), controlPoints.end());
    _segments.clear();
    _sampleDistances.clear();
    _controlDistances.clear();
    _length = 0.f;

    // Distinct places: consecutive control points that coincide share one.
    std::vector<glm::vec3> places;
    std::vector<int> placeOfControl;
    places.reserve(_controlPoints.size());
    placeOfControl.reserve(_controlPoints.size());
    for (const glm::vec3& p : _controlPoints) {
        if (places.empty() || glm::length(p - places.back()) > DuplicateDistance) {
            places.push_back(p);
        }
        placeOfControl.push_back(static_cast<int>(places.size()) - 1);
    }

    const std::size_t n = places.size();
    if (n >= 2) {
        _segments.reserve(n - 1);
        for (std::size_t j = 0; j + 1 < n; ++j) {
            const glm::vec3 p1 = places[j];
            const glm::vec3 p2 = places[j + 1];
            const glm::vec3 p0 = j > 0 ? places[j - 1] : 2.f * p1 - p2;
            const glm::vec3 p3 = j + 2 < n ? places[j + 2] : 2.f * p2 - p1;
            // Non-uniform Catmull-Rom as a cubic Hermite segment on u in [0, 1]: the tangents at p1
            // and p2 of the curve over knots 0, d0, d0 + d1, d0 + d1 + d2, scaled by the segment's
            // own knot interval d1.
            const float d1 = KnotSpacing(p1, p2, 1.f);
            const float d0 = KnotSpacing(p0, p1, d1);
            const float d2 = KnotSpacing(p2, p3, d1);
            const glm::vec3 m1 = ((p1 - p0) / d0 - (p2 - p0) / (d0 + d1) + (p2 - p1) / d1) * d1;
            const glm::vec3 m2 = ((p2 - p1) / d1 - (p3 - p1) / (d1 + d2) + (p3 - p2) / d2) * d1;
            Segment s;
            s.D = p1;
            s.C = m1;
            s.B = 3.f * (p2 - p1) - 2.f * m1 - m2;
            s.A = 2.f * (p1 - p2) + m1 + m2;
            s.Chord = p2 - p1;
            _segments.push_back(s);
        }

        _sampleDistances.reserve(_segments.size() * SamplesPerSegment + 1);
        _sampleDistances.push_back(0.f);
        // Accumulate in double so that long paths keep their small steps.
        double total = 0.0;
        for (const Segment& s : _segments) {
            for (int k = 0; k < SamplesPerSegment; ++k) {
                const float u0 = static_cast<float>(k) / SamplesPerSegment;
                const float u1 = static_cast<float>(k + 1) / SamplesPerSegment;
                total += static_cast<double>(s.ArcLength(u0, u1));
                _sampleDistances.push_back(static_cast<float>(total));
            }
        }
        _length = _sampleDistances.back();
    }

    _controlDistances.reserve(_controlPoints.size());
    for (const int place : placeOfControl) {
        _controlDistances.push_back(
            n >= 2 ? _sampleDistances[static_cast<std::size_t>(place) * SamplesPerSegment] : 0.f);
    }
}

SplineCurve::Location SplineCurve::Locate(float relative) const {
    const float d = ClampRelative(relative) * _length;
    const int entries = static_cast<int>(_segments.size()) * SamplesPerSegment;
    const auto above = std::upper_bound(_sampleDistances.begin(), _sampleDistances.end(), d);
    const int k = std::clamp(static_cast<int>(above - _sampleDistances.begin()) - 1, 0, entries - 1);
    const float s0 = _sampleDistances[static_cast<std::size_t>(k)];
    const float s1 = _sampleDistances[static_cast<std::size_t>(k) + 1];

    Location location;
    location.Segment = k / SamplesPerSegment;
    const int step = k % SamplesPerSegment;
    const float u0 = static_cast<float>(step) / SamplesPerSegment;
    const float u1 = static_cast<float>(step + 1) / SamplesPerSegment;
    const float wanted = std::clamp(d - s0, 0.f, s1 - s0);
    if (!(s1 - s0 > 0.f)) {
        location.U = u0;
        return location;
    }
    // Linear guess between the entries, then Newton steps on arc length(u0, u) = wanted, whose
    // derivative is the speed.
    const Segment& segment = _segments[static_cast<std::size_t>(location.Segment)];
    float u = u0 + (u1 - u0) * (wanted / (s1 - s0));
    for (int i = 0; i < NewtonSteps; ++i) {
        const float speed = segment.Speed(u);
        if (!(speed > 1e-12f)) {
            break;
        }
        u = std::clamp(u - (segment.ArcLength(u0, u) - wanted) / speed, u0, u1);
    }
    location.U = u;
    return location;
}

glm::vec3 SplineCurve::PositionAt(float relative) const {
    if (_segments.empty()) {
        return _controlPoints.empty() ? glm::vec3(0.f) : _controlPoints.front();
    }
    const Location at = Locate(relative);
    return _segments[static_cast<std::size_t>(at.Segment)].Position(at.U);
}

glm::vec3 SplineCurve::TangentAt(float relative) const {
    if (_segments.empty()) {
        return glm::vec3(0.f, 0.f, -1.f);
    }
    const Location at = Locate(relative);
    const Segment& s = _segments[static_cast<std::size_t>(at.Segment)];
    const float scale = glm::length(s.Chord);
    const glm::vec3 velocity = s.Derivative(at.U);
    if (glm::length(velocity) > 1e-5f * scale) {
        return glm::normalize(velocity);
    }
    // A momentary stop: just after it the velocity points along the second derivative.
    const glm::vec3 acceleration = 6.f * s.A * at.U + 2.f * s.B;
    if (glm::length(acceleration) > 1e-5f * scale) {
        return glm::normalize(acceleration);
    }
    return s.Chord / scale;
}

glm::quat SplineCurve::OrientationAt(float relative, const glm::vec3& up) const {
    if (_segments.empty()) {
        return glm::quat(1.f, 0.f, 0.f, 0.f);
    }
    const glm::vec3 forward = TangentAt(relative);
    const float upLength = glm::length(up);
    // The engine looks down local -Z: right = forward x up.
    glm::vec3 right = upLength > 0.f ? glm::cross(forward, up / upLength) : glm::vec3(0.f);
    if (!(glm::length(right) > 1e-4f)) {
        const glm::vec3 a = glm::abs(forward);
        const glm::vec3 axis = a.x <= a.y && a.x <= a.z ? glm::vec3(1.f, 0.f, 0.f)
                               : a.y <= a.z             ? glm::vec3(0.f, 1.f, 0.f)
                                                        : glm::vec3(0.f, 0.f, 1.f);
        right = glm::cross(forward, axis);
    }
    right = glm::normalize(right);
    const glm::vec3 trueUp = glm::cross(right, forward);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, -forward)));
}

float SplineCurve::RelativeOfControlPoint(int index) const {
    if (_controlDistances.empty() || !(_length > 0.f)) {
        return 0.f;
    }
    const int i = std::clamp(index, 0, static_cast<int>(_controlDistances.size()) - 1);
    return std::min(_controlDistances[static_cast<std::size_t>(i)] / _length, 1.f);
}

std::optional<int> SplineCurve::NextControlPoint(int index) const {
    if (index >= ControlPointCount() - 1) {
        return std::nullopt;
    }
    return index < 0 ? 0 : index + 1;
}

float SplineCurve::DistanceAt(float relative) const {
    return ClampRelative(relative) * _length;
}

float SplineCurve::RelativeAtDistance(float distance) const {
    if (!(_length > 0.f)) {
        return 0.f;
    }
    return ClampRelative(distance / _length);
}

} // namespace Engine::Spline
