#pragma once
// An animator flag held while the effect lasts, or a trigger fired when it arrives (and, if asked,
// again on every refresh).
#include "engine/animation/Animator.h"
#include "engine/core/Weak.h"
#include "game/enemies/fx/EnemyFX.h"

#include <string>

namespace Enemies::FX {

class AnimationEnemyFX : public EnemyFX {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_animator", &AnimationEnemyFX::_animator)
            .Field("_parameter", &AnimationEnemyFX::_parameter)
            .Field("_isTrigger", &AnimationEnemyFX::_isTrigger)
            .Field("_triggerOnUpdate", &AnimationEnemyFX::_triggerOnUpdate);
    }
    Engine::Result<void> Validate() const;

    void Play() override;
    void Stop() override;
    void OnUpdate() override;

private:
    Engine::Weak<Engine::Animation::Animator> _animator;
    std::string _parameter;
    bool _isTrigger = false;
    bool _triggerOnUpdate = false;
};

} // namespace Enemies::FX
