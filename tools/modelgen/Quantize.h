#pragma once
// Every float the generator writes goes through here first. Snapping to a fixed binary grid keeps
// the output byte-for-byte the same across compilers and optimisation levels, whose last-bit
// differences in sin/cos or folded constants would otherwise show in the files.
#include <cmath>
#include <glm/vec3.hpp>

namespace ModelGen {

inline float Snap(float value, float steps) {
    const float snapped = std::round(value * steps) / steps;
    return snapped == 0.0f ? 0.0f : snapped; // no negative zero
}
inline float SnapPosition(float value) {
    return Snap(value, 16384.0f);
}
inline float SnapUnit(float value) {
    return Snap(value, 65536.0f);
}
inline float SnapFine(float value) {
    return Snap(value, 1048576.0f);
}

inline glm::vec3 SnapPosition(const glm::vec3& v) {
    return {SnapPosition(v.x), SnapPosition(v.y), SnapPosition(v.z)};
}

} // namespace ModelGen
