#pragma once
// A shocked enemy: its electric shell blinks, visible for one phase of `_loopDuration`, hidden for
// the next, starting visible; the animator's "IsElectricity" is held meanwhile.
#include "engine/animation/Animator.h"
#include "engine/core/Weak.h"
#include "engine/render/Renderer.h"
#include "game/core/Updatables.h"
#include "game/enemies/fx/EnemyFX.h"

#include <string>

namespace Enemies::FX {

class ElectricityEnemyFX : public EnemyFX, public UpdateSys::IUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_renderer", &ElectricityEnemyFX::_renderer)
            .Field("_loopDuration", &ElectricityEnemyFX::_loopDuration)
            .Field("_animator", &ElectricityEnemyFX::_animator)
            .Field("_animatorParameter", &ElectricityEnemyFX::_animatorParameter);
    }
    Engine::Result<void> Validate() const;

    void Play() override;
    void Stop() override;
    void OnUpdate() override {}
    void OnSystemUpdate(float deltaTime) override;

protected:
    void OnDisable() override;

private:
    Engine::Weak<Engine::Render::Renderer> _renderer;
    float _loopDuration = 0.1f;
    Engine::Weak<Engine::Animation::Animator> _animator;
    std::string _animatorParameter = "IsElectricity";
    float _timer = 0.0f;
};

} // namespace Enemies::FX
