/*
 * Steers a path follower and keeps the view object on it. The follower's ControlPointPassed stream
 * leads into OnControlPointReached, which stops the movement and starts the CheckDirection
 * routine; that routine publishes the point, and a later ContinueMovement sets the speed again.
 * The handle in _directionCheck is the shared state: SetSpline, ContinueMovement and a new arrival
 * cancel the wait it names before going on. The follower and the eyes are held weakly, so methods
 * look them up on each call and handle a null result.
 */
#include "game/player/PlayerController.h"

#include "game/core/UpdateSystemExt.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Player {
namespace {

// Null means the object carries no contract, which callers take as "not a stop".
IControlPoint* ControlPointOn(const Engine::GameObject& splinePoint) {
    return splinePoint.GetComponent<IControlPoint>();
}

} // namespace

Engine::Result<void> PlayerController::Validate() const {
    if (_splineController.Get() == nullptr) {
        return Engine::Result<void>::Failure(
            "_splineController is not set: name the object with the PathFollower");
    }
    if (_eyes.Get() == nullptr) {
        return Engine::Result<void>::Failure("_eyes is not set: name the view object");
    }
    // The negated comparison also rejects NaN, which would pass a plain `<= 0` test; isfinite then
    // rejects infinity.
    if (!(_movementSpeed > 0.f) || !std::isfinite(_movementSpeed)) {
        return Engine::Result<void>::Failure("_movementSpeed must be a number above 0");
    }
    return Engine::Result<void>::Success();
}

// The dot product of two unit quaternions is the cosine of half the angle between them. The
// absolute value is needed because q and -q are the same rotation. For a quarter turn the dot is
// about 0.7071, acos gives 0.7854 radians, and doubling and converting gives 90 degrees. Angles
// under roughly 0.16 degrees read as 0.
float PlayerController::Angle(const glm::quat& a, const glm::quat& b) {
    const float dot = std::abs(glm::dot(a, b));
    return dot > 0.999999f ? 0.f : 2.f * std::acos(std::min(dot, 1.f)) * 57.29578f;
}

void PlayerController::Awake() {
    if (Engine::Spline::PathFollower* follower = _splineController.Get()) {
        Own(follower->ControlPointPassed().Subscribe(
            [this](Engine::GameObject* point) { OnControlPointReached(point); }));
    }
}

void PlayerController::OnEnable() {
    UpdateSys::UpdateSystemExt::StartFixedUpdate(this);
    UpdateSys::UpdateSystemExt::StartUpdate(this);
}

void PlayerController::OnDisable() {
    UpdateSys::UpdateSystemExt::StopFixedUpdate(this);
    UpdateSys::UpdateSystemExt::StopUpdate(this);
}

// The old path's wait is cancelled before the new path is attached, so a stale arrival can't be
// published later. A null path, or one without control points, leaves the follower's rotation as
// it was.
void PlayerController::SetSpline(Engine::Spline::SplinePath* path) {
    PauseMovement();
    StopDirectionCheck();
    Engine::Spline::PathFollower* follower = _splineController.Get();
    if (follower == nullptr) {
        return;
    }
    follower->SetPath(path);
    follower->SetRelativePosition(0.f);
    if (path != nullptr && path->ControlPointCount() > 0) {
        const Engine::GameObject* first = path->ControlPoint(0);
        // Falls back to the path's start when the first point is null or has no position on the
        // path.
        const float relative = first != nullptr ? path->RelativeOf(*first).value_or(0.f) : 0.f;
        // World space: a path object turned in the level still starts the player facing along it.
        follower->SetRotation(path->OrientationAt(relative, Engine::Spline::Space::World));
    }
    // Moves the view at once instead of leaving it at the old place until the next update pass.
    PlaceEyes();
}

void PlayerController::PauseMovement() {
    if (Engine::Spline::PathFollower* follower = _splineController.Get()) {
        follower->SetSpeed(0.f);
    }
}

void PlayerController::ContinueMovement() {
    // Once moving again, a pending arrival no longer holds.
    StopDirectionCheck();
    if (Engine::Spline::PathFollower* follower = _splineController.Get()) {
        follower->SetSpeed(_movementSpeed);
    }
}

bool PlayerController::IsMoving() const {
    const Engine::Spline::PathFollower* follower = _splineController.Get();
    // An exact comparison is enough: PauseMovement sets exactly 0.
    return follower != nullptr && follower->Speed() != 0.f;
}

glm::vec3 PlayerController::Position() const {
    const Engine::Spline::PathFollower* follower = _splineController.Get();
    return follower != nullptr ? follower->Position() : glm::vec3(0.f);
}

void PlayerController::OnSystemFixedUpdate(float) {
    PlaceEyes();
}

void PlayerController::OnSystemUpdate(float) {
    PlaceEyes(); // the update pass runs after the follower's own Update
}

// Points without the contract are passed at full speed. For the others, any earlier wait is
// stopped before its handle is overwritten, since a lost handle could no longer be cancelled.
void PlayerController::OnControlPointReached(Engine::GameObject* splinePoint) {
    if (splinePoint == nullptr || ControlPointOn(*splinePoint) == nullptr) {
        return;
    }
    PauseMovement();
    StopDirectionCheck();
    _directionCheck = StartRoutine(CheckDirection(Engine::Weak<Engine::GameObject>(splinePoint)));
}

// The weak reference is taken by value so that it lives in the routine's own frame across
// suspensions.
Engine::Routine PlayerController::CheckDirection(Engine::Weak<Engine::GameObject> splinePoint) {
    for (;;) {
        // Looked up again on every pass, because the objects may be gone after a wait of one
        // frame.
        Engine::GameObject* point = splinePoint.Get();
        Engine::Spline::PathFollower* follower = _splineController.Get();
        Engine::Spline::SplinePath* path = follower != nullptr ? follower->Path() : nullptr;
        IControlPoint* controlPoint = point != nullptr ? ControlPointOn(*point) : nullptr;
        if (controlPoint == nullptr || path == nullptr) {
            co_return; // the level went away under the player
        }
        const std::optional<float> relative = path->RelativeOf(*point);
        if (!relative) {
            co_return;
        }
        const bool last = path->NextControlPoint(*point) == nullptr;
        const glm::quat target = path->OrientationAt(*relative, Engine::Spline::Space::World);
        // The limit is inclusive: 12 degrees off waits another frame, exactly 5 publishes.
        if (last || Angle(follower->Rotation(), target) <= AlignedAngle) {
            // Forget the handle first: a subscriber that moves the player on must not stop this
            // routine while it runs.
            _directionCheck = {};
            _controlPointReached.Publish(controlPoint);
            co_return;
        }
        co_await Engine::NextFrame();
    }
}

void PlayerController::StopDirectionCheck() {
    if (!_directionCheck.IsNone()) {
        StopRoutine(_directionCheck);
        _directionCheck = {};
    }
}

// The position is written before the heading is checked, so the eyes keep travelling even when
// their rotation is held. A forward of (0, 0.6, 0.8) is flattened to (0, 0, 0.8) and normalised to
// (0, 0, 1).
void PlayerController::PlaceEyes() {
    Engine::GameObject* eyes = _eyes.Get();
    const Engine::Spline::PathFollower* follower = _splineController.Get();
    if (eyes == nullptr || follower == nullptr) {
        return;
    }
    Engine::Transform& view = eyes->GetTransform();
    view.SetPosition(follower->Position());
    glm::vec3 forward = follower->GetTransform().Forward();
    forward.y = 0.f;
    const float length = glm::length(forward);
    // Guards the division below; written negated so that a NaN length also returns.
    if (!(length > 1e-6f)) {
        return; // facing straight up or down: no heading to take, keep the last one
    }
    view.SetRotation(glm::quatLookAt(forward / length, glm::vec3(0.f, 1.f, 0.f)));
}

} // namespace Player
