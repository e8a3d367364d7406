#pragma once
// The continuous power hand: while aiming, every fixed step it casts a ray from _rayOirign to the
// aim point (at most _maxDistance), damages what is behind the hit collider and applies the
// power's effect (every step, whatever the effect's Duration), pushes it (a body part through its
// ragdoll muscle, a plain rigid body by force), and stretches its ray effect from the origin to
// the hit point, or to _maxDistance along the aim when nothing is hit. Fire, water and dark hands
// change one step each.
//
// Whatever a hit sets off (a death, a dissolve) may free the target at once, so each step checks
// that it is still there before touching it again; nothing is kept from one step to the next.
#include "engine/animation/Animator.h"
#include "engine/core/Result.h"
#include "engine/core/Weak.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/audio/LoopSoundPlayer.h"
#include "game/data/PowerConfig.h"
#include "game/fx/PowerRayFX.h"
#include "game/hands/AimHand.h"

#include <glm/vec3.hpp>

namespace Engine::Physics {
struct ColliderHit;
}
namespace Enemies {
class Enemy;
}

namespace Hands {

class PowerHand : public AimHand {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_config", &PowerHand::_config)
            .Field("_rayOirign", &PowerHand::_rayOirign)
            .Field("_maxDistance", &PowerHand::_maxDistance)
            .Field("_layers", &PowerHand::_layers)
            .Field("_animator", &PowerHand::_animator)
            .Field("_rayFX", &PowerHand::_rayFX)
            .Field("_soundPlayer", &PowerHand::_soundPlayer);
    }
    Engine::Result<void> Validate() const;

    const std::string& Id() const override;
    void ResetToInitialState() override;
    void StartAiming(Aim& aim) override;
    void EndAiming(Aim& aim) override;
    void TakeAim(Aim& aim, float deltaTime) override;

    virtual void ToggleFX(bool state);
    // The damage step, then the push step.
    virtual void OnHitCollider(const Engine::Physics::ColliderHit& hit, const glm::vec3& dir,
                               float deltaTime);
    // After the damage of a step that reached an enemy.
    virtual void OnHitEnemy(Enemies::Enemy& enemy, float deltaTime);
    // Where the beam leaves the hand.
    glm::vec3 RayOrigin() const;

protected:
    // Damages the IDamagable behind `object`; returns false when none was found.
    bool TryGiveDamage(Engine::GameObject& object, float deltaTime);
    // Looks only at the collider's own object.
    void TryPush(Engine::GameObject& object, const glm::vec3& dir, const glm::vec3& point);
    void SetAttacking(bool attacking);

    const Data::RayPowerConfig* _config = nullptr;
    Engine::Weak<Engine::GameObject> _rayOirign;
    float _maxDistance = 25.0f;
    Engine::Physics::LayerMask _layers = Engine::Physics::AllLayers;
    Engine::Weak<Engine::Animation::Animator> _animator;
    Engine::Weak<FX::PowerRayFX> _rayFX;
    Engine::Weak<Sounds::LoopSoundPlayer> _soundPlayer;
    // The last ray direction, kept when the aim point sits on the origin.
    glm::vec3 _direction{0.0f, 0.0f, -1.0f};
};

} // namespace Hands
