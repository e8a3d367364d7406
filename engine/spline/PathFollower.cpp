/*
 * Each update turns speed times delta time into a move of the relative position, then writes the
 * object's position and rotation from the path. Advance halts at crossed control points and hands
 * each to the subscribers, who may change this follower in the middle of the move, so its state is
 * read again after each delivery. Start and the setters place the object without publishing
 * anything.
 */
#include "engine/spline/PathFollower.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Engine::Spline {

void PathFollower::SetPath(SplinePath* path) {
    _path.Reset(path);
    if (path != nullptr) {
        PlacePosition(*path);
    }
}

void PathFollower::SetRelativePosition(float relative) {
    // NaN is replaced first because std::clamp would pass it through.
    _relativePosition = std::clamp(std::isnan(relative) ? 0.f : relative, 0.f, 1.f);
    if (SplinePath* path = _path.Get()) {
        PlacePosition(*path);
    }
}

glm::vec3 PathFollower::Position() const {
    return GetTransform().Position();
}

glm::quat PathFollower::Rotation() const {
    return GetTransform().Rotation();
}

void PathFollower::SetRotation(const glm::quat& rotation) {
    GetTransform().SetRotation(rotation);
}

bool PathFollower::AtEnd() const {
    return _speed < 0.f ? _relativePosition <= 0.f : _relativePosition >= 1.f;
}

void PathFollower::Start() {
    if (SplinePath* path = _path.Get()) {
        _relativePosition = std::clamp(_relativePosition, 0.f, 1.f);
        PlacePosition(*path);
        GetTransform().SetRotation(path->OrientationAt(_relativePosition));
    }
}

void PathFollower::Update() {
    SplinePath* path = _path.Get();
    if (path == nullptr) {
        return;
    }
    const float dt = Time::DeltaTime();
    if (_speed != 0.f && dt > 0.f) {
        Advance(*path, _speed * dt);
        path = _path.Get(); // a subscriber may have handed over another path
        if (path == nullptr) {
            return;
        }
    }
    PlacePosition(*path);
    Turn(*path, dt);
}

void PathFollower::Advance(SplinePath& path, float distance) {
    const float length = path.Length();
    if (!(length > 0.f)) {
        return;
    }
    const float from = _relativePosition;
    // With length 20, speed 5 and dt 0.1 the distance is 0.5, so 0.49 becomes 0.515 and a control
    // point at 0.5 is crossed. The clamp ends the move at 0 or 1.
    const float to = std::clamp(from + distance / length, 0.f, 1.f);
    const bool forward = to >= from;
    const int count = path.ControlPointCount();
    for (int k = 0; k < count; ++k) {
        const int i = forward ? k : count - 1 - k;
        const float at = path.Curve().RelativeOfControlPoint(i);
        // The start is excluded and the target included, so a point landed on exactly is published
        // once and not again when the next frame starts from it.
        const bool passed = forward ? (at > from && at <= to) : (at < from && at >= to);
        if (!passed) {
            continue;
        }
        GameObject* point = path.ControlPoint(i);
        _relativePosition = at;
        PlacePosition(path);
        const float speed = _speed;
        _controlPointPassed.Publish(point);
        // The loop's from, to and count belong to the old path and speed, so going on after a
        // change would overwrite what the subscriber set.
        if (_speed != speed || _path.Get() != &path || _relativePosition != at) {
            return; // a subscriber took over; the rest of this frame's move is dropped
        }
    }
    _relativePosition = to;
}

void PathFollower::PlacePosition(SplinePath& path) {
    GetTransform().SetPosition(path.PositionAt(_relativePosition));
}

void PathFollower::Turn(SplinePath& path, float dt) {
    const glm::quat target = path.OrientationAt(_relativePosition);
    if (_orientationSmoothing <= 0.f) {
        GetTransform().SetRotation(target);
        return;
    }
    if (!(dt > 0.f)) {
        return;
    }
    // Exponential decay makes the turn independent of frame rate for a fixed target: two steps of
    // dt/2 leave the same remainder as one of dt. With smoothing 0.15 and dt 0.015, t is about
    // 0.095.
    const float t = 1.f - std::exp(-dt / _orientationSmoothing);
    GetTransform().SetRotation(glm::normalize(glm::slerp(GetTransform().Rotation(), target, t)));
}

} // namespace Engine::Spline
