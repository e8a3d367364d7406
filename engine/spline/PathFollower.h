#pragma once
// Moves its own object along a SplinePath at a speed in world units per second (0 stops it,
// negative runs back), every frame in Update on scaled time.
//
// Position: the path's world position at RelativePosition, written at once whenever the path or the
// relative position is set, and every frame. Rotation: turned every frame towards the path's world
// orientation, with OrientationSmoothing as the time constant in seconds (after that long about
// 63% of the remaining turn is done; 0 snaps). The turning goes on while the speed is 0, so a
// stopped follower comes to face along the path. It starts facing along the path on its first frame.
//
// ControlPointPassed is published, in the frame of the crossing, for each control point whose
// relative position the follower moves past or onto (not the one it starts from), in path order,
// carrying the point's scene object. The follower stands on that point during the delivery; if a
// subscriber changes the speed, the path or the relative position, the rest of that frame's move is
// dropped, so setting the speed to 0 stops it exactly at the point. At either end of the path it
// stops (the speed is kept; AtEnd() tells).
#include "engine/core/Component.h"
#include "engine/core/Stream.h"
#include "engine/core/Weak.h"
#include "engine/spline/SplinePath.h"

namespace Engine::Spline {

class PathFollower : public Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_path", &PathFollower::_path);
        b.Field("_relativePosition", &PathFollower::_relativePosition);
        b.Field("_speed", &PathFollower::_speed);
        b.Field("_orientationSmoothing", &PathFollower::_orientationSmoothing);
    }

    unsigned Calls() const override { return CallsUpdate; }

    SplinePath* Path() const { return _path.Get(); }
    // Keeps the relative position and places the object on the new path at once.
    void SetPath(SplinePath* path);
    float RelativePosition() const { return _relativePosition; }
    // Clamped to [0, 1]; places the object at once and passes no control points.
    void SetRelativePosition(float relative);
    float Speed() const { return _speed; }
    void SetSpeed(float unitsPerSecond) { _speed = unitsPerSecond; }
    float OrientationSmoothing() const { return _orientationSmoothing; }
    void SetOrientationSmoothing(float seconds) { _orientationSmoothing = seconds > 0.f ? seconds : 0.f; }

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    // At the end the speed points to (1 moving forward, 0 moving back), or 1 when stopped.
    bool AtEnd() const;

    Stream<GameObject*>& ControlPointPassed() { return _controlPointPassed; }

protected:
    void Start() override;
    void Update() override;

private:
    void Advance(SplinePath& path, float distance);
    void PlacePosition(SplinePath& path);
    void Turn(SplinePath& path, float dt);

    Weak<SplinePath> _path;
    float _relativePosition = 0.f;
    float _speed = 0.f;
    float _orientationSmoothing = 0.15f;
    Stream<GameObject*> _controlPointPassed;
};

} // namespace Engine::Spline
