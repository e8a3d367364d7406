#pragma once
// Turns a tap on a living enemy into a power. The enemy stands still while its soul flies to a
// point in front of the player, shrinking over the last stretch; on arrival the soul is absorbed,
// the enemy walks on, a burst plays and, after a delay, the powers controller activates the
// enemy's power for the soul's duration. One soul at a time, and none while a power is active.
//
// The activation delay counts down in the update pass rather than in a routine, so taking a power
// allocates nothing (a routine's frame is a heap allocation per start).
//
// Everything in progress is dropped on LoadLevel and LevelFailed (no soul moved after the level
// took it back, no activation landing in the next level); the enemy and the soul are held weakly,
// so one that dies or goes back to its pool mid-flight is simply let go.
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/core/Weak.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Updatables.h"
#include "game/hands/FullScreenInput.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace Data {
class PowerConfig;
}
namespace Enemies {
class Enemy;
class EnemySoul;
} // namespace Enemies

namespace Player {

class PlayerPowersController;

class SoulAbsorber : public Engine::Component, public UpdateSys::IUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_powersController", &SoulAbsorber::_powersController)
            .Field("_input", &SoulAbsorber::_input)
            .Field("_layers", &SoulAbsorber::_layers)
            .Field("_maxDistance", &SoulAbsorber::_maxDistance)
            .Field("_soulDestination", &SoulAbsorber::_soulDestination)
            .Field("_minPullSpeed", &SoulAbsorber::_minPullSpeed)
            .Field("_maxPullTime", &SoulAbsorber::_maxPullTime)
            .Field("_scaleDownThreshold", &SoulAbsorber::_scaleDownThreshold)
            .Field("_powerActivationDelay", &SoulAbsorber::_powerActivationDelay)
            .Field("_particles", &SoulAbsorber::_particles);
    }
    Engine::Result<void> Validate() const;

    // A pointer went down at this screen point (pixels).
    void OnPointerDown(glm::vec2 screenPoint);

    bool AbsorptionInProcess() const { return _absorptionInProcess; }
    // The soul in flight, or null.
    Enemies::EnemySoul* Soul() const { return _enemySoul.Get(); }
    Enemies::Enemy* PulledEnemy() const { return _enemy.Get(); }
    float PullSpeed() const { return _pullSpeed; }
    float ScaleDownDistance() const { return _scaleDownDistance; }

    // The shrink distance of a pull starting `distance` from the destination: the threshold, kept
    // within [0.01, max(distance, 0.01)].
    static float ShrinkDistance(float threshold, float distance);
    // The soul's scale at distance d of a pull shrinking over `shrinkDistance`: 1 at the threshold
    // and beyond, 0 at the destination.
    static float ShrinkScale(float d, float shrinkDistance);

    void OnSystemUpdate(float deltaTime) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void StartPull(Enemies::Enemy& enemy);
    void Absorb(Enemies::EnemySoul& soul);
    void ActivatePower();
    // Drops the pull or the pending activation without touching the level's objects.
    void Cancel();

    Engine::Weak<PlayerPowersController> _powersController;
    Engine::Weak<Hands::FullScreenInput> _input;
    Engine::Physics::LayerMask _layers = Engine::Physics::AllLayers;
    float _maxDistance = 36.0f;
    Engine::Weak<Engine::GameObject> _soulDestination;
    float _minPullSpeed = 10.0f;
    float _maxPullTime = 1.0f;
    float _scaleDownThreshold = 1.0f;
    float _powerActivationDelay = 0.0f;
    std::vector<Engine::Weak<Engine::Render::ParticleSystem>> _particles;

    Engine::Weak<Enemies::Enemy> _enemy;
    Engine::Weak<Enemies::EnemySoul> _enemySoul;
    bool _absorptionInProcess = false;
    float _pullSpeed = 0.0f;
    float _scaleDownDistance = 0.0f;
    glm::vec3 _soulCenter{0.0f};
    glm::vec3 _soulPos{0.0f};
    // Between absorption and activation: the power to give and the seconds left.
    bool _waitingForActivation = false;
    float _activationTimeLeft = 0.0f;
    const Data::PowerConfig* _pendingPower = nullptr;
    float _pendingDuration = 0.0f;
};

} // namespace Player
