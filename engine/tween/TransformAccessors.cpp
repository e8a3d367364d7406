/*
 * Presents each transform property as a getter and setter over a glm::vec4, so tween code can
 * treat vectors and rotations alike. Vectors travel in x, y, z with w at 0, quaternions in x, y,
 * z, w. The lambdas capture nothing: the object and the axis arrive with each call.
 */
#include "engine/tween/TransformAccessors.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace Engine::Tween::TransformAccessors {
namespace {

// The cast is unchecked, so the target of these accessors must really be a GameObject.
Transform& Of(Object& target) {
    return static_cast<GameObject&>(target).GetTransform();
}

glm::vec4 Lanes(const glm::vec3& v) {
    return glm::vec4(v, 0.f);
}
glm::vec4 Lanes(const glm::quat& q) {
    return glm::vec4(q.x, q.y, q.z, q.w);
}
// glm's constructor takes w first while the lanes hold it last. Normalizing keeps the rotation at
// unit length even when the incoming lanes are not.
glm::quat Quat(const glm::vec4& v) {
    return glm::normalize(glm::quat(v.w, v.x, v.y, v.z));
}

} // namespace

const Accessor Position{[](Object& o, int) { return Lanes(Of(o).Position()); },
                        [](Object& o, int, const glm::vec4& v) { Of(o).SetPosition(glm::vec3(v)); }};

const Accessor LocalPosition{
    [](Object& o, int) { return Lanes(Of(o).LocalPosition()); },
    [](Object& o, int, const glm::vec4& v) { Of(o).SetLocalPosition(glm::vec3(v)); }};

const Accessor LocalScale{[](Object& o, int) { return Lanes(Of(o).LocalScale()); },
                          [](Object& o, int, const glm::vec4& v) { Of(o).SetLocalScale(glm::vec3(v)); }};

// The accessor carries the axis and passes it back on each call, while the value itself uses the x
// lane. Clamping keeps the index valid: -1 becomes 0 and 7 becomes 2.
Accessor LocalScaleAxis(int axis) {
    return Accessor{[](Object& o, int a) { return glm::vec4(Of(o).LocalScale()[a], 0.f, 0.f, 0.f); },
                    [](Object& o, int a, const glm::vec4& v) {
                        // Reads the whole scale and replaces one component, so the other axes keep
                        // their current values: (1, 2, 3) with axis 1 and value 5 becomes (1, 5,
                        // 3). Tweens on different axes can therefore run together.
                        glm::vec3 s = Of(o).LocalScale();
                        s[a] = v.x;
                        Of(o).SetLocalScale(s);
                    },
                    std::clamp(axis, 0, 2)};
}

const Accessor Rotation{[](Object& o, int) { return Lanes(Of(o).Rotation()); },
                        [](Object& o, int, const glm::vec4& v) { Of(o).SetRotation(Quat(v)); }};

const Accessor LocalRotation{[](Object& o, int) { return Lanes(Of(o).LocalRotation()); },
                             [](Object& o, int, const glm::vec4& v) { Of(o).SetLocalRotation(Quat(v)); }};

const Accessor EulerAngles{[](Object& o, int) { return Lanes(Of(o).EulerAngles()); },
                           [](Object& o, int, const glm::vec4& v) { Of(o).SetEulerAngles(glm::vec3(v)); }};

const Accessor LocalEulerAngles{
    [](Object& o, int) { return Lanes(Of(o).LocalEulerAngles()); },
    [](Object& o, int, const glm::vec4& v) { Of(o).SetLocalEulerAngles(glm::vec3(v)); }};

} // namespace Engine::Tween::TransformAccessors
