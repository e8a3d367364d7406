/*
 * Turns control points into a polyline and finds points on it by distance travelled. BuildPath
 * fills two parallel vectors, the samples and the running length at each one. PathPositionAt
 * searches the lengths for the wanted distance and mixes the two samples around it, so both
 * vectors must come from the same BuildPath call.
 */
#include "engine/tween/internal/PathSampling.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Engine::Tween::Internal {
namespace {

// Gives p1 at u = 0 and p2 at u = 1; p0 and p3 only shape the tangents there.
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                     float u) {
    const float u2 = u * u;
    const float u3 = u2 * u;
    return 0.5f * ((2.f * p1) + (p2 - p0) * u + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * u2 +
                   (3.f * p1 - p0 - 3.f * p2 + p3) * u3);
}

} // namespace

void BuildPath(std::span<const glm::vec3> points, PathType type, int resolution,
               std::vector<glm::vec3>& samples, std::vector<float>& distances) {
    samples.clear();
    distances.clear();
    const std::size_t n = points.size();
    if (type == PathType::Linear || n < 3) {
        samples.assign(points.begin(), points.end());
    } else {
        const int steps = std::max(resolution, 1);
        samples.reserve((n - 1) * static_cast<std::size_t>(steps) + 1);
        for (std::size_t i = 0; i + 1 < n; ++i) {
            // Phantom end points mirror the neighbour, so the curve leaves and enters its ends straight.
            const glm::vec3 p0 = i == 0 ? 2.f * points[0] - points[1] : points[i - 1];
            const glm::vec3 p3 = i + 2 < n ? points[i + 2] : 2.f * points[n - 1] - points[n - 2];
            for (int s = 0; s < steps; ++s) {
                samples.push_back(CatmullRom(p0, points[i], points[i + 1], p3,
                                             static_cast<float>(s) / static_cast<float>(steps)));
            }
        }
        // Each segment stops short of u = 1 because the next one begins with that point, so the
        // last point is added here. Four points at resolution 10 give 31 samples.
        samples.push_back(points[n - 1]);
    }
    distances.reserve(samples.size());
    float total = 0.f;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (i > 0) {
            total += glm::distance(samples[i - 1], samples[i]);
        }
        distances.push_back(total);
    }
}

glm::vec3 PathPositionAt(const std::vector<glm::vec3>& samples, const std::vector<float>& distances,
                         float fraction) {
    if (samples.empty()) {
        return glm::vec3(0.f);
    }
    const float total = distances.back();
    // Written as a negation so that a NaN fraction also lands on the first sample.
    if (!(fraction > 0.f) || total <= 0.f) {
        return samples.front();
    }
    if (fraction >= 1.f) {
        return samples.back();
    }
    const float d = fraction * total;
    // Finds the first sample beyond d. With distances 0, 2, 6 and fraction 0.5, d is 3, i is 2 and
    // u is (3 - 2) / 4 = 0.25.
    const auto it = std::upper_bound(distances.begin(), distances.end(), d);
    const auto i = static_cast<std::size_t>(std::max<std::ptrdiff_t>(it - distances.begin(), 1));
    const float span = distances[i] - distances[i - 1];
    const float u = span > 0.f ? (d - distances[i - 1]) / span : 0.f;
    return samples[i - 1] + (samples[i] - samples[i - 1]) * u;
}

} // namespace Engine::Tween::Internal
