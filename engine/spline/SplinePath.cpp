/*
 * Answers path queries from the child transforms of the owning object, and carries the curve's
 * local results into world space when asked. Queries that need the curve go through Curve(), which
 * first compares the children with the positions and ids saved at the last build and rebuilds on a
 * mismatch. Plain index lookups read the hierarchy directly and leave the curve alone.
 */
#include "engine/spline/SplinePath.h"

#include <cmath>

namespace Engine::Spline {

int SplinePath::ControlPointCount() const {
    return GetTransform().ChildCount();
}

GameObject* SplinePath::ControlPoint(int index) const {
    const Transform& t = GetTransform();
    if (index < 0 || index >= t.ChildCount()) {
        return nullptr;
    }
    return &t.Child(index)->Owner();
}

void SplinePath::GetControlPoints(std::vector<GameObject*>& out) const {
    for (Transform* child : GetTransform().Children()) {
        out.push_back(&child->Owner());
    }
}

int SplinePath::IndexOf(const GameObject& point) const {
    const Transform& t = point.GetTransform();
    return t.Parent() == &GetTransform() ? t.SiblingIndex() : -1;
}

std::optional<float> SplinePath::RelativeOf(const GameObject& point) {
    const int index = IndexOf(point);
    if (index < 0) {
        return std::nullopt;
    }
    // The index comes from the live sibling order, and Curve() refreshes before using it, so both
    // refer to the same set of children.
    return Curve().RelativeOfControlPoint(index);
}

GameObject* SplinePath::NextControlPoint(const GameObject& point) const {
    const int index = IndexOf(point);
    // Past the last point, index + 1 equals the child count and ControlPoint returns null.
    return index < 0 ? nullptr : ControlPoint(index + 1);
}

glm::vec3 SplinePath::PositionAt(float relative, Space space) {
    const glm::vec3 local = Curve().PositionAt(relative);
    return space == Space::Local ? local : GetTransform().TransformPoint(local);
}

glm::vec3 SplinePath::TangentAt(float relative, Space space) {
    const glm::vec3 local = Curve().TangentAt(relative);
    return space == Space::Local ? local : glm::normalize(GetTransform().TransformDirection(local));
}

glm::quat SplinePath::OrientationAt(float relative, Space space) {
    const SplineCurve& curve = Curve();
    if (space == Space::Local) {
        return curve.OrientationAt(relative);
    }
    // World up seen from the path, so a tilted path object still gives a level-headed orientation.
    const Transform& t = GetTransform();
    const glm::vec3 up = t.InverseTransformDirection(glm::vec3(0.f, 1.f, 0.f));
    // The up vector is taken into path space because the curve works there; the path's rotation
    // then carries the finished orientation back to the world.
    return glm::normalize(t.Rotation() * curve.OrientationAt(relative, up));
}

float SplinePath::Length(Space space) {
    const float local = Curve().Length();
    return space == Space::Local ? local : local * WorldScale();
}

float SplinePath::DistanceAt(float relative, Space space) {
    const float local = Curve().DistanceAt(relative);
    return space == Space::Local ? local : local * WorldScale();
}

float SplinePath::RelativeAtDistance(float distance, Space space) {
    const float scale = space == Space::Local ? 1.f : WorldScale();
    // World distance is divided back to local units: at scale 2, a distance of 10 is 5 on the
    // curve, or 0.25 of a local length of 20. A scale of zero gives 0 instead of a division by
    // zero.
    return Curve().RelativeAtDistance(scale > 0.f ? distance / scale : 0.f);
}

// Returns the member itself, so a later rebuild changes the curve behind a reference that was
// kept.
const SplineCurve& SplinePath::Curve() {
    Refresh();
    return _curve;
}

void SplinePath::Rebuild() {
    _builtPositions.clear();
    _builtPoints.clear();
    for (const Transform* child : GetTransform().Children()) {
        _builtPositions.push_back(child->LocalPosition());
        _builtPoints.push_back(child->Owner().Id());
    }
    _curve.Rebuild(_builtPositions);
    _built = true;
    ++_version;
}

bool SplinePath::Refresh() {
    const auto& children = GetTransform().Children();
    // The _built flag matters for a path without children, whose size of 0 would otherwise match
    // the empty saved list and never count as built.
    bool changed = !_built || children.size() != _builtPositions.size();
    for (std::size_t i = 0; !changed && i < children.size(); ++i) {
        changed = children[i]->LocalPosition() != _builtPositions[i] ||
                  children[i]->Owner().Id() != _builtPoints[i];
    }
    if (changed) {
        Rebuild();
    }
    return changed;
}

float SplinePath::WorldScale() const {
    const glm::vec3 s = GetTransform().LossyScale();
    // Absolute values keep distances positive under mirroring: a scale of (2, -2, 2) gives 2.
    return (std::abs(s.x) + std::abs(s.y) + std::abs(s.z)) / 3.f;
}

} // namespace Engine::Spline
