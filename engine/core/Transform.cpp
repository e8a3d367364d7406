/*
 * Keeps each scene object's placement as local position, rotation and scale, and derives the world
 * matrix and world rotation from them on demand. Local setters store the value and mark the
 * subtree dirty; the next world read recomputes through the parent chain and caches the result.
 * World setters convert into the parent's space and go through the local setters, so the local
 * values are the only source of truth. Reparenting and sibling changes edit the parent's child
 * list, and reparenting also invalidates the cached placements.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

// In a quaternion product the rightmost factor acts first, so this turns about Z, then X, then Y;
// EulerFromQuat relies on the same order.
glm::quat QuatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 EulerFromQuat(const glm::quat& q) {
    // Inverse of Y * X * Z; angles wrapped to [0, 360).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // With this order m[2][1] is -sin(x). Rounding can push it just past 1, where asin would give
    // NaN, hence the clamp.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near a pitch of 90 degrees either way, yaw and roll turn about the same axis and can't
        // be told apart. Roll is set to 0 and yaw takes the whole turn: (90, 30, 10) comes back as
        // (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float rad) {
        float d = glm::degrees(rad);
        d = std::fmod(d, 360.0f);
        return d < 0.0f ? d + 360.0f : d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& r) {
    // ComposeTrs needs a unit quaternion, and normalizing here stops rounding from building up
    // over repeated Rotate calls.
    _localRotation = glm::normalize(r);
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    MarkDirty();
}
glm::vec3 Transform::LocalEulerAngles() const {
    return EulerFromQuat(_localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(QuatFromEuler(degrees));
}

namespace {

// Translation * rotation * scale, written out: three full 4x4 products cost several times more.
glm::mat4 ComposeTrs(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    const glm::mat3 r = glm::mat3_cast(rotation);
    // Scaling the columns applies scale along the local axes, before rotation.
    return {glm::vec4(r[0] * scale.x, 0.0f), glm::vec4(r[1] * scale.y, 0.0f), glm::vec4(r[2] * scale.z, 0.0f),
            glm::vec4(position, 1.0f)};
}

// a * b for matrices whose last row is (0, 0, 0, 1), as every placement here is.
glm::mat4 MultiplyAffine(const glm::mat4& a, const glm::mat4& b) {
    glm::mat4 out;
    for (int c = 0; c < 3; ++c) {
        // b's first three columns have w = 0, so a's translation drops out here; only the last
        // column, with w = 1, adds a[3].
        out[c] = a[0] * b[c].x + a[1] * b[c].y + a[2] * b[c].z;
    }
    out[3] = a[0] * b[3].x + a[1] * b[3].y + a[2] * b[3].z + a[3];
    return out;
}

} // namespace

// Returns a reference to the cache, which a later recompute overwrites; copy it to keep a
// snapshot.
const glm::mat4& Transform::LocalToWorldMatrix() const {
    if (_dirty) {
        const glm::mat4 local = ComposeTrs(_localPosition, _localRotation, _localScale);
        if (_parent != nullptr) {
            // This call must come before the read of the parent's _worldRotation, which it brings
            // up to date. It also means a clean transform has only clean ancestors, which
            // MarkDirty's early exit depends on.
            _world = MultiplyAffine(_parent->LocalToWorldMatrix(), local);
            _worldRotation = glm::normalize(_parent->_worldRotation * _localRotation);
        } else {
            _world = local;
            _worldRotation = _localRotation;
        }
        _dirty = false;
    }
    return _world;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    // The inverse of an affine placement: the inverted 3x3 part and the translation taken back
    // through it.
    const glm::mat4& world = LocalToWorldMatrix();
    const glm::mat3 linear = glm::inverse(glm::mat3(world));
    glm::mat4 out(linear);
    // For scale 2 and translation (4, 0, 0), linear is 0.5 and the new translation is (-2, 0, 0),
    // so world x = 4 maps back to 0.
    out[3] = glm::vec4(-(linear * glm::vec3(world[3])), 1.0f);
    return out;
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorldMatrix()[3]);
}

glm::quat Transform::Rotation() const {
    LocalToWorldMatrix(); // brings the cached world rotation up to date with it
    return _worldRotation;
}

glm::vec3 Transform::LossyScale() const {
    // Multiplies scales up the chain axis by axis and ignores the rotations between them. It isn't
    // cached, so the cost grows with depth.
    return _parent != nullptr ? _parent->LossyScale() * _localScale : _localScale;
}

void Transform::SetPosition(const glm::vec3& p) {
    SetLocalPosition(_parent != nullptr ? _parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const glm::quat& r) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(_parent != nullptr ? glm::inverse(_parent->Rotation()) * r : r);
}

glm::vec3 Transform::EulerAngles() const {
    return EulerFromQuat(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(QuatFromEuler(degrees));
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    SetPosition(p);
    SetRotation(r);
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0, 0, -1);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - Position();
    // The squared length is compared, so targets nearer than about 1e-6 leave the rotation
    // unchanged instead of normalizing a near-zero vector.
    if (glm::dot(dir, dir) < 1e-12f) {
        return;
    }
    const glm::vec3 f = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // An up hint parallel to the view direction gives no sideways axis. Looking straight up with
    // the default hint makes f.y = 1, so +Z is used instead. worldUp must not be zero, as it is
    // normalized here.
    if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) {
        up = std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    }
    SetRotation(glm::quatLookAt(f, up));
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
    // Multiplying on the right turns about the transform's own axes; on the left it would turn
    // about the parent's.
    SetLocalRotation(_localRotation * QuatFromEuler(eulerDegrees));
}

void Transform::Translate(const glm::vec3& delta) {
    SetPosition(Position() + delta);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    const glm::mat4& m = LocalToWorldMatrix();
    // Needs an invertible 3x3 part, so no scale in the chain may be zero.
    return glm::inverse(glm::mat3(m)) * (world - glm::vec3(m[3]));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
    return Rotation() * local;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(Rotation()) * world;
}
glm::vec3 Transform::TransformVector(const glm::vec3& local) const {
    // w = 0 leaves the translation out.
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 0.0f));
}

void Transform::MarkDirty() {
    if (_dirty) {
        return; // children of a dirty transform are dirty already
    }
    _dirty = true;
    for (Transform* child : _children) {
        child->MarkDirty();
    }
}

// Only unlinks; it doesn't mark the cached world placement dirty, so SetParent does that
// afterwards.
void Transform::DetachFromParent() {
    if (_parent != nullptr) {
        auto& siblings = _parent->_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
        _parent = nullptr;
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) {
        return;
    }
    assert((parent == nullptr || !parent->IsChildOf(this)) && "SetParent: would make a cycle");
    // IsChildOf counts the transform itself, so parenting to itself is refused too. With asserts
    // compiled out, the call changes nothing.
    if (parent != nullptr && parent->IsChildOf(this)) {
        return;
    }
    // World values and the old parent must be read before the detach, while the old chain still
    // defines them.
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();
    GameObject* oldParentObject = _parent != nullptr ? &_parent->Owner() : nullptr;
    DetachFromParent();
    _parent = parent;
    if (parent != nullptr) {
        parent->_children.push_back(this);
    }
    _dirty = false; // force MarkDirty to walk the subtree
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 parentScale = parent != nullptr ? parent->LossyScale() : glm::vec3(1.0f);
        // World scale 3 under parent scale 2 gives local 1.5; for a parent scale near zero the
        // world value is kept undivided.
        auto safeDiv = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : a; };
        SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)});
    }
    // Called last, so the owner sees the new links and placement; the argument is null if there
    // was no parent.
    _owner->OnParentChanged(oldParentObject);
}

int Transform::SiblingIndex() const {
    if (_parent == nullptr) {
        return _owner->RootIndex();
    }
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (_parent == nullptr) {
        _owner->SetRootIndex(index);
        return;
    }
    auto& siblings = _parent->_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // The index counts positions after removal: moving A to 2 in A, B, C, D gives B, C, A, D.
    // Larger values clamp to the end.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent != nullptr) {
        t = t->_parent;
    }
    return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->_parent) {
        if (t == ancestor) {
            return true;
        }
    }
    return false;
}

// An empty path returns this transform. Among children of the same name the first in sibling order
// is taken, with no backtracking: if only a second "Body" has a "Head", "Body/Head" gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : current->_children) {
            if (child->_owner->Name() == part) {
                next = child;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

} // namespace Engine
