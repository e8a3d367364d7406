#pragma once
// A path in the scene: its control points are the direct children of the path's object, in
// sibling order, and a smooth curve runs through them (SplineCurve: centripetal Catmull-Rom,
// relative position 0..1 proportional to distance).
//
// The curve is kept in the path's own space and rebuilt whenever a query finds that the control
// points changed (moved, added, removed or reordered; a comparison of their local positions), or
// when Rebuild() is called. World-space answers apply the path object's transform; a path is
// expected to have a uniform scale (world distances use the mean of its scale's axes).
//
// Pointers to control points returned here are valid for the current frame.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/spline/SplineCurve.h"

#include <optional>
#include <vector>

namespace Engine::Spline {

enum class Space : std::uint8_t { Local, World };

class SplinePath : public Component {
public:
    template <class B>
    static void Describe(B&) {} // nothing to configure: the children are the data

    int ControlPointCount() const;
    // Null for an index outside [0, ControlPointCount()).
    GameObject* ControlPoint(int index) const;
    // Appends the control points in order.
    void GetControlPoints(std::vector<GameObject*>& out) const;
    // The index of `point` among the control points, or -1 when it is not one of them.
    int IndexOf(const GameObject& point) const;
    // Relative position of a control point; none when it is not one of this path's.
    std::optional<float> RelativeOf(const GameObject& point);
    // The control point after `point`; null after the last one, or when `point` is not one of them.
    GameObject* NextControlPoint(const GameObject& point) const;

    glm::vec3 PositionAt(float relative, Space space = Space::World);
    // Unit direction of travel.
    glm::vec3 TangentAt(float relative, Space space = Space::World);
    // Looks along the path (-Z forward) with +Y as close to up as the path allows: up is the path
    // object's +Y in local space and the world's +Y in world space.
    glm::quat OrientationAt(float relative, Space space = Space::World);

    float Length(Space space = Space::World);
    float DistanceAt(float relative, Space space = Space::World);
    float RelativeAtDistance(float distance, Space space = Space::World);

    // The curve in the path's own space, current with the control points.
    const SplineCurve& Curve();
    // Rebuilds from the control points now; a level tool calls it after moving points in bulk.
    void Rebuild();
    // Rebuilds if the control points changed since the last build; true when it did.
    bool Refresh();
    // Counts rebuilds, so users can tell that the curve changed.
    std::uint32_t Version() const { return _version; }

private:
    float WorldScale() const;

    SplineCurve _curve;
    std::vector<glm::vec3> _builtPositions;
    std::vector<ObjectId> _builtPoints;
    std::uint32_t _version = 0;
    bool _built = false;
};

} // namespace Engine::Spline
