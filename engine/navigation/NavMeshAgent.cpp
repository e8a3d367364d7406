/*
 * Couples an object's transform to its agent in the current crowd. Before each crowd step the
 * agent joins or passes on a moved transform; after it, position and heading are copied back.
 * Tuning values, the destination and the stopped flag are stored here first and forwarded when
 * joined, so a rejoin after a mesh change or a disable starts from them. Joined() decides whether
 * the stored handle still belongs to the current crowd.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/navigation/NavigationScene.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace Engine::Navigation {

namespace {

// Below this speed the agent keeps its facing instead of following jitter.
constexpr float TurnSpeedThreshold = 0.1f;

// The yaw that points the engine's forward (-Z) along a horizontal direction.
float YawOf(glm::vec3 direction) {
    // Both signs are flipped so that -Z gives yaw 0: (0, 0, -1) becomes atan2(0, 1) = 0, and (-1,
    // 0, 0) becomes atan2(1, 0) = 90 degrees.
    return std::atan2(-direction.x, -direction.z);
}

float WrapAngle(float radians) {
    while (radians > glm::pi<float>()) {
        radians -= glm::two_pi<float>();
    }
    while (radians < -glm::pi<float>()) {
        radians += glm::two_pi<float>();
    }
    return radians;
}

} // namespace

NavMeshAgent::~NavMeshAgent() {
    Leave();
    NavigationScene::Unregister(*this);
}

// The epoch is compared before the handle because a handle from a replaced crowd could match a
// slot in the new one.
Crowd* NavMeshAgent::Joined() const {
    Crowd* crowd = NavigationScene::AgentCrowd();
    return crowd != nullptr && _epoch == NavigationScene::MeshEpoch() && crowd->IsValid(_handle) ? crowd
                                                                                                 : nullptr;
}

void NavMeshAgent::Leave() {
    if (Crowd* crowd = Joined()) {
        crowd->DestroyAgent(_handle);
    }
    // Epochs start at 0 and only grow, so -1 matches no mesh.
    _handle = {};
    _epoch = -1;
}

void NavMeshAgent::OnEnable() {
    NavigationScene::Register(*this);
}

void NavMeshAgent::OnDisable() {
    Leave();
    NavigationScene::Unregister(*this);
}

// Joining replays the stored destination and stopped flag, since a new crowd agent knows neither.
void NavMeshAgent::BeforeCrowdStep(Crowd& crowd) {
    const glm::vec3 position = GetTransform().Position();
    if (Joined() == nullptr) {
        AgentDef def;
        def.Position = position;
        def.Speed = _speed;
        def.AngularSpeedDegrees = _angularSpeed;
        def.Acceleration = _acceleration;
        def.StoppingDistance = _stoppingDistance;
        def.Radius = _radius;
        def.Height = _height;
        _handle = crowd.CreateAgent(def);
        _epoch = NavigationScene::MeshEpoch();
        if (_handle.IsNone()) {
            return; // the crowd logged that it is full
        }
        if (_hasDestination) {
            crowd.SetDestination(_handle, _destination);
        }
        if (_stopped) {
            crowd.Stop(_handle);
        }
        _written = position;
        return;
    }
    // An exact comparison works because _written holds what the transform itself returned.
    if (position != _written) {
        crowd.Warp(_handle, position); // moved by code since the last step
    }
}

void NavMeshAgent::AfterCrowdStep(Crowd& crowd, float dt) {
    if (Joined() == nullptr) {
        return;
    }
    Transform& t = GetTransform();
    t.SetPosition(crowd.Position(_handle));
    // Read back instead of reusing the crowd's value: rounding inside the transform would
    // otherwise look like a move by code and warp the agent next step.
    _written = t.Position();

    const glm::vec3 velocity = crowd.Velocity(_handle);
    if (glm::length(glm::vec2(velocity.x, velocity.z)) <= TurnSpeedThreshold) {
        return;
    }
    const glm::vec3 forward = t.Forward();
    const float current = YawOf(forward);
    const float wanted = YawOf(velocity);
    // The floor at zero keeps the clamp bounds below in order; a negative speed would put the
    // lower bound above the upper.
    const float step = glm::radians(std::max(_angularSpeed, 0.0f)) * dt;
    // Wrapping the difference picks the shorter turn. From 170 to -170 degrees the raw difference
    // is -340, wrapped to +20; at 120 degrees per second and dt 0.02 the step is 2.4, giving
    // 172.4.
    const float yaw = WrapAngle(current + std::clamp(WrapAngle(wanted - current), -step, step));
    // The rotation is rebuilt from yaw alone, so pitch and roll are dropped.
    t.SetRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
}

// The destination is kept even when the crowd rejects it, so it is tried again on the next join.
bool NavMeshAgent::SetDestination(glm::vec3 destination) {
    _destination = destination;
    _hasDestination = true;
    if (Crowd* crowd = Joined()) {
        return crowd->SetDestination(_handle, destination);
    }
    return true;
}

bool NavMeshAgent::IsStopped() const {
    const Crowd* crowd = Joined();
    return crowd != nullptr ? crowd->IsStopped(_handle) : _stopped;
}

void NavMeshAgent::SetStopped(bool stopped) {
    _stopped = stopped;
    if (Crowd* crowd = Joined()) {
        if (stopped) {
            crowd->Stop(_handle);
        } else {
            crowd->Resume(_handle);
        }
    }
}

// Clearing the flag also stops a later join from planning the old destination again; Destination()
// still returns it.
void NavMeshAgent::ResetPath() {
    _hasDestination = false;
    if (Crowd* crowd = Joined()) {
        crowd->ResetPath(_handle);
    }
}

bool NavMeshAgent::HasPath() const {
    const Crowd* crowd = Joined();
    return crowd != nullptr ? crowd->HasPath(_handle) : false;
}

// Zero also stands for an agent outside the crowd, so it does not prove arrival by itself.
float NavMeshAgent::RemainingDistance() const {
    const Crowd* crowd = Joined();
    return crowd != nullptr ? crowd->RemainingDistance(_handle) : 0.0f;
}

glm::vec3 NavMeshAgent::Velocity() const {
    const Crowd* crowd = Joined();
    return crowd != nullptr ? crowd->Velocity(_handle) : glm::vec3(0.0f);
}

// Nothing is stored, so a velocity set before joining is lost.
void NavMeshAgent::SetVelocity(glm::vec3 velocity) {
    if (Crowd* crowd = Joined()) {
        crowd->SetVelocity(_handle, velocity);
    }
}

void NavMeshAgent::Warp(glm::vec3 position) {
    GetTransform().SetPosition(position);
    if (Crowd* crowd = Joined()) {
        crowd->Warp(_handle, position);
        // Recording the new position keeps the next BeforeCrowdStep from warping a second time.
        _written = GetTransform().Position();
    }
}

bool NavMeshAgent::IsOnNavMesh() const {
    return Joined() != nullptr;
}

void NavMeshAgent::SetSpeed(float speed) {
    _speed = speed;
    if (Crowd* crowd = Joined()) {
        crowd->SetSpeed(_handle, speed);
    }
}

void NavMeshAgent::SetAngularSpeed(float degreesPerSecond) {
    _angularSpeed = degreesPerSecond;
    if (Crowd* crowd = Joined()) {
        crowd->SetAngularSpeed(_handle, degreesPerSecond);
    }
}

void NavMeshAgent::SetAcceleration(float acceleration) {
    _acceleration = acceleration;
    if (Crowd* crowd = Joined()) {
        crowd->SetAcceleration(_handle, acceleration);
    }
}

void NavMeshAgent::SetStoppingDistance(float distance) {
    _stoppingDistance = distance;
    if (Crowd* crowd = Joined()) {
        crowd->SetStoppingDistance(_handle, distance);
    }
}

void NavMeshAgent::SetRadius(float radius) {
    _radius = radius;
    if (Crowd* crowd = Joined()) {
        crowd->SetRadius(_handle, radius);
    }
}

void NavMeshAgent::SetHeight(float height) {
    _height = height;
    if (Crowd* crowd = Joined()) {
        crowd->SetHeight(_handle, height);
    }
}

} // namespace Engine::Navigation
