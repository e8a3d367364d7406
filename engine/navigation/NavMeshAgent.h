#pragma once
// An agent walking on the navigation mesh through the crowd. Each fixed step it moves, writes its
// object's position and turns the object's forward (-Z) towards its motion at its angular speed.
// Moving the transform from code warps the agent there. Disabling the component (or
// deactivating its object) takes the agent out of the crowd; enabling puts it back.
#include "engine/core/Component.h"
#include "engine/navigation/Crowd.h"

namespace Engine::Navigation {

class NavMeshAgent : public Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_speed", &NavMeshAgent::_speed)
            .Field("_angularSpeed", &NavMeshAgent::_angularSpeed)
            .Field("_acceleration", &NavMeshAgent::_acceleration)
            .Field("_stoppingDistance", &NavMeshAgent::_stoppingDistance)
            .Field("_radius", &NavMeshAgent::_radius)
            .Field("_height", &NavMeshAgent::_height);
    }
    ~NavMeshAgent() override;

    // Plans a path; false when the agent is on a mesh and no mesh point is near `destination`.
    // Before the agent has joined a crowd the destination is kept and planned on joining.
    bool SetDestination(glm::vec3 destination);
    glm::vec3 Destination() const { return _destination; }
    // Halts along the path, keeping it; Resume walks on. Also true once the agent has arrived.
    bool IsStopped() const;
    void SetStopped(bool stopped);
    void Stop() { SetStopped(true); }
    void Resume() { SetStopped(false); }
    void ResetPath();
    bool HasPath() const;
    float RemainingDistance() const;
    glm::vec3 Velocity() const;
    void SetVelocity(glm::vec3 velocity);
    void Warp(glm::vec3 position);
    bool IsOnNavMesh() const;

    float Speed() const { return _speed; }
    void SetSpeed(float speed);
    float AngularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond);
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float acceleration);
    float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float distance);
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationScene;
    // The crowd agent, when it is in the current crowd.
    Crowd* Joined() const;
    void BeforeCrowdStep(Crowd& crowd);
    void AfterCrowdStep(Crowd& crowd, float dt);
    void Leave();

    float _speed = 3.5f;
    float _angularSpeed = 120.0f;
    float _acceleration = 8.0f;
    float _stoppingDistance = 0.0f;
    float _radius = 0.5f;
    float _height = 2.0f;

    AgentHandle _handle;
    int _epoch = -1;
    glm::vec3 _destination{0.0f};
    bool _hasDestination = false;
    bool _stopped = false;
    glm::vec3 _written{0.0f};
    bool _registered = false;
    int _sceneIndex = -1;
};

} // namespace Engine::Navigation
