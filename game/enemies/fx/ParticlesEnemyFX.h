#pragma once
// A plain particle visual: its systems restart from empty when it plays and are hidden when it
// stops.
#include "engine/core/Weak.h"
#include "engine/render/ParticleSystem.h"
#include "game/enemies/fx/EnemyFX.h"

#include <vector>

namespace Enemies::FX {

class ParticlesEnemyFX : public EnemyFX {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_particles", &ParticlesEnemyFX::_particles);
    }

    void Play() override;
    void Stop() override;
    void OnUpdate() override {}

private:
    std::vector<Engine::Weak<Engine::Render::ParticleSystem>> _particles;
};

} // namespace Enemies::FX
