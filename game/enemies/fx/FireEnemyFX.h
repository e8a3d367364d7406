#pragma once
// Burning: flames on the body and the animator's burning flag ("IsFire").
#include "engine/animation/Animator.h"
#include "engine/core/Weak.h"
#include "engine/render/ParticleSystem.h"
#include "game/enemies/fx/EnemyFX.h"

#include <string>

namespace Enemies::FX {

class FireEnemyFX : public EnemyFX {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_particleSystem", &FireEnemyFX::_particleSystem)
            .Field("_animator", &FireEnemyFX::_animator)
            .Field("_animatorParameter", &FireEnemyFX::_animatorParameter);
    }

    void Play() override;
    void Stop() override;
    // A repeated fire changes nothing visible.
    void OnUpdate() override {}

private:
    Engine::Weak<Engine::Render::ParticleSystem> _particleSystem;
    Engine::Weak<Engine::Animation::Animator> _animator;
    std::string _animatorParameter = "IsFire";
};

} // namespace Enemies::FX
