#pragma once
// The water hand: the ray's damage and push, and where the ray meets exactly flat, upward ground
// of _groundLayers, a pooled water pool, no more often than every _fxInterval seconds. Pools
// belong to the level's dynamic objects, which return them with the level.
#include "engine/data/Asset.h"
#include "game/hands/PowerHand.h"

namespace Hands {

class WaterPowerHand : public PowerHand {
public:
    template <class B>
    static void Describe(B& b) {
        PowerHand::Describe(b);
        b.Field("_groundLayers", &WaterPowerHand::_groundLayers)
            .Field("_waterPoolFX", &WaterPowerHand::_waterPoolFX)
            .Field("_fxInterval", &WaterPowerHand::_fxInterval);
    }
    Engine::Result<void> Validate() const;

    void OnHitCollider(const Engine::Physics::ColliderHit& hit, const glm::vec3& dir,
                       float deltaTime) override;

private:
    void SpawnWaterPool(const glm::vec3& point);

    Engine::Physics::LayerMask _groundLayers = Engine::Physics::AllLayers;
    const Engine::Data::Template* _waterPoolFX = nullptr;
    float _fxInterval = 0.0f;
    double _fxLastTime = 0.0;
};

} // namespace Hands
