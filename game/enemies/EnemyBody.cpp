/*
 * Passes each call on the body to its animator, ragdoll, parts or visuals. These are held weakly
 * and looked up on each use, so one that has gone turns its share of a call into nothing. Awake
 * chooses the animation set and listens to the model, which gives death its path:
 * PlayDeathAnimation sets a flag, the clip's end event comes back through the model, and the
 * ragdoll is set to Dead. Stun, BreakStun and DisablePhysics set the state of that same ragdoll.
 */
#include "game/enemies/EnemyBody.h"

#include "engine/animation/Animator.h"
#include "engine/animation/ragdoll/RagdollController.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "game/enemies/EnemyBodyPart.h"
#include "game/enemies/EnemyModel.h"
#include "game/enemies/fx/EnemyFX.h"

namespace Enemies {

// Stops at the first missing reference, so the message names just one. The default controller,
// renderer, dead material and dissolve visual are not checked, because the methods that use them
// accept their absence. Both lists may be empty, but an entry that exists must be set.
Engine::Result<void> EnemyBody::Validate() const {
    using R = Engine::Result<void>;
    if (!_model) {
        return R::Failure("_model is not set: the body needs the model's death relay");
    }
    if (!_animator) {
        return R::Failure("_animator is not set: the body needs its animator");
    }
    if (!_animatedHipsRoot) {
        return R::Failure("_animatedHipsRoot is not set: the soul copies its pose from that bone");
    }
    if (!_middleSpine) {
        return R::Failure("_middleSpine is not set: chains and cameras aim at that bone");
    }
    if (!_ragdoll) {
        return R::Failure("_ragdoll is not set: the body needs its ragdoll");
    }
    for (std::size_t i = 0; i < _bodyParts.size(); ++i) {
        if (!_bodyParts[i]) {
            return R::Failure("_bodyParts[" + std::to_string(i) + "] is not set");
        }
    }
    for (std::size_t i = 0; i < _effectsFX.size(); ++i) {
        if (!_effectsFX[i].FX) {
            return R::Failure("_effectsFX[" + std::to_string(i) + "].FX is not set");
        }
    }
    return R::Success();
}

void EnemyBody::Awake() {
    SetDefaultAnimatorController();
    if (EnemyModel* model = _model.Get()) {
        // The callback captures a bare this, so the subscription is tied to this component and
        // must not outlive it.
        model->AnimationDeathEnd
            .Subscribe([this] {
                if (Engine::Ragdoll::RagdollController* ragdoll = _ragdoll.Get()) {
                    ragdoll->SetState(Engine::Ragdoll::RagdollState::Dead);
                }
            })
            .AddTo(*this);
    }
}

// The three node getters return borrowed pointers looked up afresh, so check for null on each use
// instead of keeping them.
Engine::Transform* EnemyBody::MainRoot() const {
    Engine::Animation::Animator* animator = _animator.Get();
    return animator != nullptr ? &animator->GetTransform() : nullptr;
}

Engine::Transform* EnemyBody::MiddleSpine() const {
    Engine::GameObject* spine = _middleSpine.Get();
    return spine != nullptr ? &spine->GetTransform() : nullptr;
}

Engine::Transform* EnemyBody::AnimatedHipsRoot() const {
    Engine::GameObject* hips = _animatedHipsRoot.Get();
    return hips != nullptr ? &hips->GetTransform() : nullptr;
}

void EnemyBody::ToggleMovement(bool state) {
    if (Engine::Animation::Animator* animator = _animator.Get()) {
        animator->SetBool("IsMoving", state);
    }
}

void EnemyBody::ToggleEffect(Data::ElementType type, bool state) {
    for (const ElementEffectFX& entry : _effectsFX) {
        if (entry.Element != type) {
            continue;
        }
        // A visual that has gone is skipped, and the loop goes on to later entries of the same
        // element.
        if (FX::EnemyFX* fx = entry.FX.Get()) {
            if (state) {
                fx->Play();
            } else {
                fx->Stop();
            }
        }
    }
}

void EnemyBody::UpdateEffect(Data::ElementType type) {
    for (const ElementEffectFX& entry : _effectsFX) {
        if (entry.Element == type) {
            if (FX::EnemyFX* fx = entry.FX.Get()) {
                fx->OnUpdate();
            }
            // The search ends at the first matching entry even if its visual has gone, unlike
            // ToggleEffect, which visits all matches.
            return;
        }
    }
}

void EnemyBody::PlayDeathAnimation() {
    if (Engine::Animation::Animator* animator = _animator.Get()) {
        animator->SetBool("IsDead", true);
    }
}

void EnemyBody::ApplyDeadAppearance() {
    Engine::Render::Renderer* renderer = _renderer.Get();
    // Both the renderer and the material are optional; without either one the enemy keeps its
    // living look.
    if (renderer != nullptr && _deadMaterial != nullptr) {
        renderer->SetSharedMaterial(_deadMaterial);
    }
}

// Each part decides for itself: one that is still protected, or has already lost its shards,
// ignores the call.
void EnemyBody::BreakShards() {
    for (const auto& weak : _bodyParts) {
        if (EnemyBodyPart* part = weak.Get()) {
            part->BreakShards();
        }
    }
}

void EnemyBody::BreakProtectiveElements() {
    for (const auto& weak : _bodyParts) {
        if (EnemyBodyPart* part = weak.Get()) {
            part->BreakProtectiveElement();
        }
    }
}

void EnemyBody::Stun() {
    if (Engine::Ragdoll::RagdollController* ragdoll = _ragdoll.Get()) {
        // The same state that the end of the death clip sets, so the ragdoll state alone does not
        // tell a stunned enemy from a dead one.
        ragdoll->SetState(Engine::Ragdoll::RagdollState::Dead);
    }
}

void EnemyBody::BreakStun() {
    if (Engine::Ragdoll::RagdollController* ragdoll = _ragdoll.Get()) {
        // Sets Alive whatever the state was, so the caller has to know that the enemy still lives.
        ragdoll->SetState(Engine::Ragdoll::RagdollState::Alive);
    }
}

void EnemyBody::ToggleGravity(bool state) {
    for (const auto& weak : _bodyParts) {
        if (EnemyBodyPart* part = weak.Get()) {
            part->ToggleGravity(state);
        }
    }
}

void EnemyBody::DisablePhysics() {
    if (Engine::Ragdoll::RagdollController* ragdoll = _ragdoll.Get()) {
        ragdoll->SetState(Engine::Ragdoll::RagdollState::Kinematic);
    }
    // Nothing in this class switches the colliders back on.
    for (const auto& weak : _bodyParts) {
        if (EnemyBodyPart* part = weak.Get()) {
            part->ToggleCollider(false);
        }
    }
}

void EnemyBody::Dissolve() {
    // Acts on the ragdoll and the parts' colliders only. Shards have a rigid body and collider of
    // their own, so those released below still fly off.
    DisablePhysics();
    BreakProtectiveElements();
    BreakShards(); // a part whose armour just broke loses its shards now
    if (Engine::Animation::Animator* animator = _animator.Get()) {
        // Nothing in this class raises the speed again, so an animator that is to be reused needs
        // its speed restored.
        animator->SetSpeed(0.0f);
    }
    if (FX::EnemyFX* fx = _dissolveFX.Get()) {
        fx->Play();
    }
}

void EnemyBody::SetAnimatorController(const Engine::Animation::OverrideSet* controller) {
    if (Engine::Animation::Animator* animator = _animator.Get()) {
        animator->SetOverrideSet(controller);
    }
}

// Without a set of its own the body leaves the choice to the animator's own "_overrideSet".
void EnemyBody::SetDefaultAnimatorController() {
    Engine::Animation::Animator* animator = _animator.Get();
    if (animator == nullptr) {
        return;
    }
    if (_defaultController != nullptr) {
        animator->SetOverrideSet(_defaultController);
    } else {
        // Differs from SetAnimatorController(nullptr), which selects the controller's own clips
        // rather than the animator's configured set.
        animator->UseDefaultOverrideSet();
    }
}

} // namespace Enemies
