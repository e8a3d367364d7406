#pragma once
// Walks the enemy on the level's navigation mesh through its agent. The agent does the steering;
// this checks arrival every physics step while under way and halts the agent there.
#include "engine/core/Result.h"
#include "engine/core/Weak.h"
#include "game/core/Updatables.h"
#include "game/enemies/EnemyMovement.h"

namespace Engine::Navigation {
class NavMeshAgent;
} // namespace Engine::Navigation

namespace Enemies {

class NavMeshMovement : public EnemyMovement, public UpdateSys::IFixedUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        EnemyMovement::Describe(b);
        b.Field("_agent", &NavMeshMovement::_agent).Field("_distanceError", &NavMeshMovement::_distanceError);
    }
    Engine::Result<void> Validate() const;

    bool DestReached() const override { return _destReached; }
    float SpeedModifier() const override { return _speedModifier; }
    void SetSpeedModifier(float value) override;
    void SetDestination(const glm::vec3& dest) override;
    void Move() override;
    void Stop() override;
    void DisablePhysics() override;

    void OnSystemFixedUpdate(float deltaTime) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The agent while it is alive and enabled; every call does nothing without one.
    Engine::Navigation::NavMeshAgent* ActiveAgent() const;
    void SetMoving(bool moving);

    Engine::Weak<Engine::Navigation::NavMeshAgent> _agent;
    bool _destReached = false;
    float _speedModifier = 1.0f;
    glm::vec3 _dest{0.0f};
    float _distanceError = 0.08f;
};

} // namespace Enemies
