/*
 * Passes move orders to a navigation agent and decides when the enemy has arrived. SetDestination
 * plans a path, Move lets the agent walk it and joins the fixed update, and OnSystemFixedUpdate
 * calls Stop once the destination is within tolerance. IsMoving ties these together: it decides
 * whether a new path is walked at once and whether re-enabling the component rejoins the fixed
 * update.
 */
#include "game/enemies/NavMeshMovement.h"

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/core/UpdateSystemExt.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace Enemies {

Engine::Result<void> NavMeshMovement::Validate() const {
    if (Engine::Result<void> tunables = ValidateTunables(); !tunables) {
        return tunables;
    }
    if (_agent.Get() == nullptr) {
        return Engine::Result<void>::Failure("_agent is not set: name the object with the NavMeshAgent");
    }
    // Written as a negated comparison so that NaN fails too; a plain test for less than 0 would
    // let it through.
    if (!(_distanceError >= 0.0f)) {
        return Engine::Result<void>::Failure("_distanceError must be 0 or more");
    }
    return Engine::Result<void>::Success();
}

void NavMeshMovement::Awake() {
    if (Engine::Navigation::NavMeshAgent* agent = _agent.Get()) {
        agent->SetSpeed(CurrentSpeed());
        agent->SetAngularSpeed(_rotationSpeed);
        agent->SetStoppingDistance(_stoppingDistance);
    }
}

// OnDisable leaves IsMoving alone, so an enemy disabled in mid-walk picks up its arrival checks
// again here.
void NavMeshMovement::OnEnable() {
    if (IsMoving.Value()) {
        UpdateSys::UpdateSystemExt::StartFixedUpdate(this);
    }
}

void NavMeshMovement::OnDisable() {
    UpdateSys::UpdateSystemExt::StopFixedUpdate(this);
}

Engine::Navigation::NavMeshAgent* NavMeshMovement::ActiveAgent() const {
    Engine::Navigation::NavMeshAgent* agent = _agent.Get();
    return agent != nullptr && agent->Enabled() ? agent : nullptr;
}

void NavMeshMovement::SetMoving(bool moving) {
    IsMoving.SetValue(moving);
    // Arrival is only checked while under way, so the fixed pass holds only moving enemies.
    if (moving) {
        UpdateSys::UpdateSystemExt::StartFixedUpdate(this);
    } else {
        UpdateSys::UpdateSystemExt::StopFixedUpdate(this);
    }
}

void NavMeshMovement::SetSpeedModifier(float value) {
    _speedModifier = value;
    // Goes to _agent directly, not through ActiveAgent, so a disabled agent takes the new speed
    // too. A _maxSpeed of 4 with a modifier of 0.5 gives 2.
    if (Engine::Navigation::NavMeshAgent* agent = _agent.Get()) {
        agent->SetSpeed(_maxSpeed * value);
    }
}

void NavMeshMovement::SetDestination(const glm::vec3& dest) {
    Engine::Navigation::NavMeshAgent* agent = ActiveAgent();
    if (agent == nullptr) {
        return;
    }
    _dest = dest;
    agent->SetDestination(dest);
    if (!IsMoving.Value()) {
        agent->Stop(); // planning a path sets the agent walking; it waits for Move
    }
}

void NavMeshMovement::Move() {
    Engine::Navigation::NavMeshAgent* agent = ActiveAgent();
    if (agent == nullptr) {
        return;
    }
    SetMoving(true);
    agent->Resume();
}

void NavMeshMovement::Stop() {
    Engine::Navigation::NavMeshAgent* agent = ActiveAgent();
    if (agent == nullptr) {
        return;
    }
    SetMoving(false);
    agent->Stop();
    agent->SetVelocity(glm::vec3(0.0f));
}

void NavMeshMovement::DisablePhysics() {
    Engine::Navigation::NavMeshAgent* agent = ActiveAgent();
    if (agent == nullptr) {
        return;
    }
    // Must come before SetEnabled(false): Stop goes through ActiveAgent, which returns null for a
    // disabled agent, so IsMoving would stay true and the fixed update would keep running.
    Stop();
    agent->ResetPath();
    agent->SetEnabled(false);
}

void NavMeshMovement::OnSystemFixedUpdate(float) {
    Engine::Navigation::NavMeshAgent* agent = ActiveAgent();
    if (agent == nullptr || !IsMoving.Value()) {
        return;
    }
    const glm::vec3 position = agent->GetTransform().Position();
    // With a stopping distance of 0.5, a radius of 0.4 and the default error of 0.08, the
    // tolerance is 0.98.
    const float tolerance = _stoppingDistance + agent->Radius() + _distanceError;
    const glm::vec3 offset = _dest - position;
    // A destination straight above or below can't be walked any closer: once the agent has
    // reached the end of its path under or over it, that is arrival.
    const bool underOrOver = agent->IsStopped() && glm::length(glm::vec2(offset.x, offset.z)) <= tolerance;
    // At that tolerance an offset of (0.3, 3, 0.4) is about 3.04 long, too far, but only 0.5 on
    // the plane, so it counts once the agent has stopped.
    _destReached = glm::length(offset) <= tolerance || underOrOver;
    if (_destReached) {
        Stop();
    }
}

} // namespace Enemies
