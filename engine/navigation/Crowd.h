#pragma once
// Agents walking on a navigation mesh as one Detour crowd, so they steer around each other.
// Update(dt) moves them; the owner copies Position()/Rotation() to its transforms afterwards.
// Agent handles read as invalid once destroyed; calls on them are ignored.
#include "engine/core/Handle.h"
#include "engine/navigation/NavMesh.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <memory>

namespace Engine::Navigation {

using AgentHandle = Engine::Handle<struct AgentTag>;

struct AgentDef {
    glm::vec3 Position{0.0f};
    float Speed = 3.5f;
    float AngularSpeedDegrees = 120.0f;
    float Acceleration = 8.0f;
    float StoppingDistance = 0.0f;
    float Radius = 0.5f;
    float Height = 2.0f;
    bool Enabled = true;
};

class Crowd {
public:
    // The mesh must outlive the crowd. Capacity is fixed here: no allocation while running.
    explicit Crowd(NavMesh& mesh, int maxAgents = 64, float maxAgentRadius = 2.0f);
    ~Crowd();
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    // Null (with a logged error) when the crowd is full.
    AgentHandle CreateAgent(const AgentDef& def);
    void DestroyAgent(AgentHandle agent);
    bool IsValid(AgentHandle agent) const;
    int AgentCount() const;

    void Update(float dt);

    // Plans a path to the mesh point nearest `destination`; false when there is none near it.
    bool SetDestination(AgentHandle agent, glm::vec3 destination);
    glm::vec3 Destination(AgentHandle agent) const;
    // Halts along the path (keeping it); Resume walks on.
    void Stop(AgentHandle agent);
    void Resume(AgentHandle agent);
    bool IsStopped(AgentHandle agent) const;
    // Drops the path; the agent comes to rest.
    void ResetPath(AgentHandle agent);
    bool HasPath(AgentHandle agent) const;
    // Distance left along the path; 0 without a path.
    float RemainingDistance(AgentHandle agent) const;

    glm::vec3 Position(AgentHandle agent) const;
    // Facing: turned about the vertical towards the motion, at the agent's angular speed.
    glm::quat Rotation(AgentHandle agent) const;
    // Moves the agent to the mesh point nearest `position`, keeping its destination.
    void Warp(AgentHandle agent, glm::vec3 position);
    glm::vec3 Velocity(AgentHandle agent) const;
    void SetVelocity(AgentHandle agent, glm::vec3 velocity);

    void SetEnabled(AgentHandle agent, bool enabled);
    bool IsEnabled(AgentHandle agent) const;
    void SetSpeed(AgentHandle agent, float speed);
    float Speed(AgentHandle agent) const;
    void SetAngularSpeed(AgentHandle agent, float degreesPerSecond);
    void SetAcceleration(AgentHandle agent, float acceleration);
    void SetStoppingDistance(AgentHandle agent, float distance);
    float StoppingDistance(AgentHandle agent) const;
    void SetRadius(AgentHandle agent, float radius);
    float Radius(AgentHandle agent) const;
    void SetHeight(AgentHandle agent, float height);

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

} // namespace Engine::Navigation
