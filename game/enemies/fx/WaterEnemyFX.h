#pragma once
// A wet enemy leaves puddles: one attempt when it gets wet, then one about every `_delay` seconds.
// A puddle appears only where a ray straight down finds flat ground (normal world up) within
// `_maxDistance` below the visual; slopes and walls get none. Puddles come from the pool of
// `_waterPoolFX` and belong to the level's dynamic objects, which return them before it unloads.
// `_groundLayers` (every layer unless authored) should leave out the enemy's own body.
#include "engine/data/Asset.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/core/Updatables.h"
#include "game/enemies/fx/EnemyFX.h"

#include <glm/vec3.hpp>

namespace Enemies::FX {

class WaterEnemyFX : public EnemyFX, public UpdateSys::IUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_waterPoolFX", &WaterEnemyFX::_waterPoolFX)
            .Field("_delay", &WaterEnemyFX::_delay)
            .Field("_groundLayers", &WaterEnemyFX::_groundLayers)
            .Field("_maxDistance", &WaterEnemyFX::_maxDistance)
            .Field("_raycastOffset", &WaterEnemyFX::_raycastOffset);
    }
    Engine::Result<void> Validate() const;

    void Play() override;
    void Stop() override;
    void OnUpdate() override {}
    void OnSystemUpdate(float deltaTime) override;

protected:
    void OnDisable() override;

private:
    void TrySpawnPuddle();

    const Engine::Data::Template* _waterPoolFX = nullptr;
    float _delay = 0.3f;
    Engine::Physics::LayerMask _groundLayers = Engine::Physics::AllLayers;
    float _maxDistance = 1.0f;
    float _timer = 0.0f;
    glm::vec3 _raycastOffset{0.0f, 0.05f, 0.0f};
};

} // namespace Enemies::FX
