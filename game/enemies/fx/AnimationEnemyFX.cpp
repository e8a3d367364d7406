/*
 * Shows its object while the effect lasts and drives one animator parameter, which _isTrigger
 * makes either a trigger or a held bool. Without an animator the object is still shown and hidden.
 */
#include "game/enemies/fx/AnimationEnemyFX.h"

#include "engine/core/GameObject.h"

namespace Enemies::FX {

Engine::Result<void> AnimationEnemyFX::Validate() const {
    if (_parameter.empty()) {
        return Engine::Result<void>::Failure("_parameter is empty: name the animator parameter to set");
    }
    return Engine::Result<void>::Success();
}

void AnimationEnemyFX::Play() {
    Owner().SetActive(true);
    Engine::Animation::Animator* animator = _animator.Get();
    if (animator == nullptr) {
        return;
    }
    if (_isTrigger) {
        animator->SetTrigger(_parameter);
    } else {
        animator->SetBool(_parameter, true);
    }
}

void AnimationEnemyFX::Stop() {
    Owner().SetActive(false);
    Engine::Animation::Animator* animator = _animator.Get();
    // Only the bool was held, so only it is lowered; a trigger has no lasting value to undo.
    if (animator != nullptr && !_isTrigger) {
        animator->SetBool(_parameter, false);
    }
}

void AnimationEnemyFX::OnUpdate() {
    Engine::Animation::Animator* animator = _animator.Get();
    if (animator != nullptr && _isTrigger && _triggerOnUpdate) {
        animator->SetTrigger(_parameter);
    }
}

} // namespace Enemies::FX
