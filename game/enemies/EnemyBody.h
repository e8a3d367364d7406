#pragma once
// Everything of an enemy that is seen and hit: the animated model and its animator, the ragdoll,
// the body parts, the element visuals and the dissolve visual. The enemy drives it; a shield swaps
// its animation set while it lasts.
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/core/Weak.h"
#include "game/data/ElementType.h"

#include <span>
#include <vector>

namespace Engine {
class Transform;
}
namespace Engine::Animation {
class Animator;
struct OverrideSet;
} // namespace Engine::Animation
namespace Engine::Ragdoll {
class RagdollController;
}
namespace Engine::Render {
class Renderer;
class MaterialAsset;
} // namespace Engine::Render
namespace Enemies::FX {
class EnemyFX;
}

namespace Enemies {

class EnemyModel;
class EnemyBodyPart;

// One visual of an element; several per element are allowed.
struct ElementEffectFX {
    Data::ElementType Element = Data::ElementType::Other;
    Engine::Weak<Enemies::FX::EnemyFX> FX;

    template <class B>
    static void Describe(B& b) {
        b.Field("Element", &ElementEffectFX::Element).Field("FX", &ElementEffectFX::FX);
    }
};

class EnemyBody : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_model", &EnemyBody::_model)
            .Field("_defaultController", &EnemyBody::_defaultController)
            .Field("_animator", &EnemyBody::_animator)
            .Field("_renderer", &EnemyBody::_renderer)
            .Field("_deadMaterial", &EnemyBody::_deadMaterial)
            .Field("_animatedHipsRoot", &EnemyBody::_animatedHipsRoot)
            .Field("_ragdoll", &EnemyBody::_ragdoll)
            .Field("_middleSpine", &EnemyBody::_middleSpine)
            .Field("_bodyParts", &EnemyBody::_bodyParts)
            .Field("_dissolveFX", &EnemyBody::_dissolveFX)
            .Field("_effectsFX", &EnemyBody::_effectsFX)
            .Field("_isKinematic", &EnemyBody::_isKinematic)
            .Field("_metallicPower", &EnemyBody::_metallicPower);
    }
    Engine::Result<void> Validate() const;

    // The animator's node; null only once the model is gone.
    Engine::Transform* MainRoot() const;
    // The aim point of chains, cameras and the tutorial.
    Engine::Transform* MiddleSpine() const;
    // Root of the animated skeleton: the soul copies its pose from here.
    Engine::Transform* AnimatedHipsRoot() const;

    // Animator "IsMoving".
    void ToggleMovement(bool state);
    // Plays (or stops) every visual of the element, in list order.
    void ToggleEffect(Data::ElementType type, bool state);
    // Tells the first visual of the element that its effect was refreshed.
    void UpdateEffect(Data::ElementType type);
    // Animator "IsDead"; the ragdoll goes limp when the clip's "DeathEnd" event arrives.
    void PlayDeathAnimation();
    void ApplyDeadAppearance();
    void BreakShards();
    void BreakProtectiveElements();
    // Ragdoll dead / alive.
    void Stun();
    void BreakStun();
    void ToggleGravity(bool state);
    // Ragdoll kinematic and every part's collider off.
    void DisablePhysics();
    // Physics off, armour broken, shards off, pose frozen, then the dissolve visual plays (it runs
    // until someone stops it).
    void Dissolve();

    // A shield's animation set while it lasts; null plays the controller's own clips.
    void SetAnimatorController(const Engine::Animation::OverrideSet* controller);
    void SetDefaultAnimatorController();

    Engine::Animation::Animator* Animator() const { return _animator.Get(); }
    Engine::Ragdoll::RagdollController* Ragdoll() const { return _ragdoll.Get(); }
    std::span<const Engine::Weak<EnemyBodyPart>> BodyParts() const { return _bodyParts; }

protected:
    void Awake() override;

private:
    Engine::Weak<EnemyModel> _model;
    const Engine::Animation::OverrideSet* _defaultController = nullptr;
    Engine::Weak<Engine::Animation::Animator> _animator;
    Engine::Weak<Engine::Render::Renderer> _renderer;
    const Engine::Render::MaterialAsset* _deadMaterial = nullptr;
    Engine::Weak<Engine::GameObject> _animatedHipsRoot;
    Engine::Weak<Engine::Ragdoll::RagdollController> _ragdoll;
    Engine::Weak<Engine::GameObject> _middleSpine;
    std::vector<Engine::Weak<EnemyBodyPart>> _bodyParts;
    Engine::Weak<Enemies::FX::EnemyFX> _dissolveFX;
    std::vector<ElementEffectFX> _effectsFX;
    bool _isKinematic = false;
    float _metallicPower = 0.0f;
};

} // namespace Enemies
