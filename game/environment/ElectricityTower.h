#pragma once
// An electricity tower inside a control point's content. Broken, it discharges once: for _duration
// it draws a ray from its tip to every enemy of its control point and puts one immobilising
// electricity effect of that length on each (which kills the wet ones at once). Broken while its
// point has no enemies, it is spent without effect.
#include "engine/core/Weak.h"
#include "game/core/Updatables.h"
#include "game/data/ElementEffect.h"
#include "game/environment/Obstacle.h"

#include <span>
#include <vector>

namespace Engine {
class AudioSource;
}
namespace Engine::Data {
class Template;
}
namespace Enemies {
class Enemy;
}
namespace FX {
class PowerRayFX;
}

namespace Envirnoment {

class ElectricityTower : public Obstacle, public UpdateSys::IUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        Obstacle::Describe(b);
        b.Field("_duration", &ElectricityTower::_duration)
            .Field("_damagePerSecond", &ElectricityTower::_damagePerSecond)
            .Field("_rayOrigin", &ElectricityTower::_rayOrigin)
            .Field("_rayPrefab", &ElectricityTower::_rayPrefab)
            .Field("_sound", &ElectricityTower::_sound);
    }
    Engine::Result<void> Validate() const;

    bool Used() const { return _used; }
    // The control point's enemies, set when its level starts. Held weakly (an enemy may go first).
    void SetTargetEnemies(std::span<const Engine::Weak<Enemies::Enemy>> enemies);
    const std::vector<Engine::Weak<Enemies::Enemy>>& TargetEnemies() const { return _targetEnemies; }
    const Data::ElementEffect& Effect() const { return _effect; }
    // Rays of the running discharge, one per target enemy in order (an entry reads null if no ray
    // could be taken).
    const std::vector<Engine::Weak<FX::PowerRayFX>>& Rays() const { return _rays; }

    void OnSystemUpdate(float deltaTime) override;

protected:
    void Awake() override;
    void Break() override;
    void OnDisable() override;

private:
    void EndDischarge();

    float _duration = 2.0f;
    float _damagePerSecond = 10.0f;
    Engine::Weak<Engine::GameObject> _rayOrigin;
    const Engine::Data::Template* _rayPrefab = nullptr;
    Engine::Weak<Engine::AudioSource> _sound;

    bool _used = false;
    std::vector<Engine::Weak<Enemies::Enemy>> _targetEnemies;
    Data::ElementEffect _effect;
    std::vector<Engine::Weak<FX::PowerRayFX>> _rays;
    float _timer = 0.0f;
};

} // namespace Envirnoment
