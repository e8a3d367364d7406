#pragma once
// Carries the player along the level's path on a path follower. The follower stops at every spline
// control point whose object carries an IControlPoint; once the follower has turned to within
// AlignedAngle degrees of the path's heading there (the follower's own smoothing does the turning;
// this only waits, checking once per frame), the point is published on ControlPointReached. At the
// path's last point it is published at once. Movement goes on only when ContinueMovement() is
// called.
//
// The eyes (the view object) sit on the follower every physics step, and again every frame once the
// follower has moved (so a view shown at the frame rate doesn't judder between physics steps),
// facing the follower's heading with its vertical part removed: the view never pitches with the
// path. When the follower faces straight up or down the eyes keep their last heading.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Result.h"
#include "engine/core/Routine.h"
#include "engine/core/Stream.h"
#include "engine/core/Weak.h"
#include "engine/spline/PathFollower.h"
#include "engine/spline/SplinePath.h"
#include "game/core/Updatables.h"
#include "game/player/IControlPoint.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Player {

class PlayerController : public Engine::Component,
                         public UpdateSys::IFixedUpdatable,
                         public UpdateSys::IUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_movementSpeed", &PlayerController::_movementSpeed)
            .Field("_eyes", &PlayerController::_eyes)
            .Field("_splineController", &PlayerController::_splineController);
    }
    Engine::Result<void> Validate() const;

    // The largest angle, in degrees, between the follower's heading and the path's at which an
    // arrival counts as facing along the path.
    static constexpr float AlignedAngle = 5.f;

    // Attaches the player to `path`, stopped at its start and facing along it. Null detaches.
    void SetSpline(Engine::Spline::SplinePath* path);
    void PauseMovement();
    void ContinueMovement();

    Engine::Stream<IControlPoint*>& ControlPointReached() { return _controlPointReached; }

    bool IsMoving() const;
    // The follower's world position (the origin without one).
    glm::vec3 Position() const;
    Engine::Spline::PathFollower* SplineController() const { return _splineController.Get(); }
    float MovementSpeed() const { return _movementSpeed; }

    void OnSystemFixedUpdate(float deltaTime) override;
    void OnSystemUpdate(float deltaTime) override;

    // Angle in degrees between two rotations; 0 when they are all but equal.
    static float Angle(const glm::quat& a, const glm::quat& b);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnControlPointReached(Engine::GameObject* splinePoint);
    Engine::Routine CheckDirection(Engine::Weak<Engine::GameObject> splinePoint);
    void StopDirectionCheck();
    void PlaceEyes();

    float _movementSpeed = 15.f;
    Engine::Weak<Engine::GameObject> _eyes;
    Engine::Weak<Engine::Spline::PathFollower> _splineController;
    Engine::Stream<IControlPoint*> _controlPointReached;
    Engine::RoutineHandle _directionCheck;
};

} // namespace Player
