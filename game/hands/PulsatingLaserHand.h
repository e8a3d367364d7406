#pragma once
// The projectile-firing hand: while aiming it fires at once, then every 1 / FireRate seconds
// (the overshoot is dropped), a pooled Projectile from _shootOrigin towards the aim point. Each
// new StartAiming fires at once again.
#include "engine/animation/Animator.h"
#include "engine/core/Result.h"
#include "engine/core/Weak.h"
#include "engine/data/Asset.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/audio/AudioEvent.h"
#include "game/data/PowerConfig.h"
#include "game/hands/AimHand.h"

namespace Hands {

class PulsatingLaserHand : public AimHand {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_config", &PulsatingLaserHand::_config)
            .Field("_layers", &PulsatingLaserHand::_layers)
            .Field("_shootOrigin", &PulsatingLaserHand::_shootOrigin)
            .Field("_projectilePrefab", &PulsatingLaserHand::_projectilePrefab)
            .Field("_animator", &PulsatingLaserHand::_animator)
            .Field("shotSound", &PulsatingLaserHand::shotSound);
    }
    Engine::Result<void> Validate() const;

    const std::string& Id() const override;
    void StartAiming(Aim& aim) override;
    void EndAiming(Aim& aim) override;
    void TakeAim(Aim& aim, float deltaTime) override;

    float ShootTimer() const { return _shootTimer; }

private:
    void Shoot(const glm::vec3& direction);
    void SetAttacking(bool attacking);

    const Data::PulsatingLaserPowerConfig* _config = nullptr;
    Engine::Physics::LayerMask _layers = Engine::Physics::AllLayers;
    Engine::Weak<Engine::GameObject> _shootOrigin;
    const Engine::Data::Template* _projectilePrefab = nullptr;
    Engine::Weak<Engine::Animation::Animator> _animator;
    const Audio::AudioEvent* shotSound = nullptr;
    float _shootTimer = 0.0f;
};

} // namespace Hands
