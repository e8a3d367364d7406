#pragma once
// A pooled shot of the pulsating laser. It flies straight; every fixed step it sweeps a sphere
// from half _checkDistance behind it to half ahead (so a thin collider passed within the last
// half sweep is still hit), and on the first hit damages what is behind the collider, applies its
// effect only when the effect lasts (Duration != 0), plays the pooled hit effect and goes back to
// its pool. It also goes back when its Lifetime runs out (checked every frame).
//
// It keeps no reference to what it hits, so a target dying while it flies leaves nothing behind.
// The laser registers it with the level's dynamic objects, so a restart returns it.
#include "engine/core/Result.h"
#include "engine/data/Asset.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/SceneQueries.h"
#include "game/core/Updatables.h"
#include "game/data/ElementEffect.h"
#include "game/pooling/GenericPoolElement.h"

#include <glm/vec3.hpp>

namespace Hands {

class Projectile : public Pooling::GenericPoolElement,
                   public UpdateSys::IUpdatable,
                   public UpdateSys::IFixedUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_hitFX", &Projectile::_hitFX)
            .Field("_checkDistance", &Projectile::_checkDistance)
            .Field("_checkRadius", &Projectile::_checkRadius);
    }
    Engine::Result<void> Validate() const;

    float Lifetime = 0.0f;
    float Speed = 0.0f;
    Engine::Physics::LayerMask Layers = Engine::Physics::AllLayers;
    Data::ElementEffect Effect;
    float Damage = 0.0f;

    const glm::vec3& Direction() const { return _direction; }
    // Stored normalised, and the projectile turns to face it; a zero vector keeps the last one.
    void SetDirection(const glm::vec3& direction);

    void OnSystemUpdate(float deltaTime) override;
    void OnSystemFixedUpdate(float deltaTime) override;

private:
    void OnCommission() override;
    void OnDecommission() override;
    void OnDisable() override;
    void OnHit(const Engine::Physics::ColliderHit& hit);

    const Engine::Data::Template* _hitFX = nullptr;
    float _checkDistance = 0.5f;
    float _checkRadius = 0.1f;
    glm::vec3 _direction{0.0f, 0.0f, -1.0f};
};

} // namespace Hands
