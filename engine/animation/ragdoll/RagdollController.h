#pragma once
// The ragdoll of an animated character, registered as "RagdollController". It sits on the
// character's root; "_rigRoot" names the object the rig's bones hang under (the template's "Model").
//
// On Awake it builds one physics body per entry of "_bones": a scene object of its own under a
// "Ragdoll" child of the root (found by name when the template already has one, so game components
// can be authored on it), with a Rigidbody, a CapsuleCollider, a joint to its parent body and a
// RagdollMuscle (the hit receiver). The bodies are separate from the bone objects so that the
// animation alone writes the bones and physics alone writes the bodies; the controller is the one
// place that moves poses between the two:
//   - after the animation stage it records every bone's animated pose (the muscles' targets for
//     the next fixed steps) and writes the pose that is shown: animated and simulated mixed per
//     bone by how weak its muscle is (a limp bone shows its body);
//   - before the next animation stage it puts the animated local poses back, so the animator
//     never builds on a pose it didn't write.
// Destroying the character destroys the bodies with it; destroying only this component destroys
// its "Ragdoll" object.
//
// States:
//   Alive     muscles pull the bodies towards the animated pose in FixedUpdate (velocity drives,
//             per-bone muscle weight times "_muscleStrength"). A full-strength muscle would put its
//             body exactly on the pose, so while standing it moves the body there kinematically
//             instead and physics has nothing to solve for it; for "_reactionTime" seconds
//             after any hit (or a jump of the root) every body is simulated, so a push travels
//             through the whole body as it would through muscles. A hit weakens its muscle (and its
//             neighbours', by half), and weak muscles recover at "_recoverySpeed" per second. When
//             the mass-weighted strength falls below "_balanceThreshold", or the hit knocks the root
//             body more than "_knockOutDistance" off its target, the character loses balance:
//             LoseBalance is published, every muscle lets go and it falls. Once its bodies have
//             stayed slower than "_settleSpeed" for "_settleTime" seconds (or "_maxFallTime" has
//             passed) the root moves under the fallen hips, the shown pose blends back to the
//             animation over "_getUpTime" seconds with the bodies following it, and RegainBalance
//             is published.
//   Dead      muscles off, the bodies limp; the animator is switched off and the bones show the
//             bodies. HasBalance() is false. Back to Alive, the character gets up as after a fall
//             (RegainBalance follows only if LoseBalance was published before).
//   Kinematic no simulation: the bodies are kinematic and follow the shown pose, which keeps the
//             mix it had when the state was set (animated for a standing character, the lying pose
//             for a dead one, so a dissolving corpse does not stand up).
#include "engine/animation/ragdoll/RagdollBone.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Result.h"
#include "engine/core/Stream.h"
#include "engine/core/Weak.h"
#include "engine/physics/PhysicsTypes.h"

#include <string_view>
#include <vector>

namespace Engine::Physics {
class Rigidbody;
}

namespace Engine::Animation {
class Animator;
}

namespace Engine::Ragdoll {

enum class RagdollState { Alive, Dead, Kinematic };

class RagdollController : public Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_rigRoot", &RagdollController::_rigRoot)
            .Field("_bones", &RagdollController::_bones)
            .Field("_state", &RagdollController::_state)
            .Field("_muscleStrength", &RagdollController::_muscleStrength)
            .Field("_recoverySpeed", &RagdollController::_recoverySpeed)
            .Field("_hitWeakening", &RagdollController::_hitWeakening)
            .Field("_balanceThreshold", &RagdollController::_balanceThreshold)
            .Field("_knockOutDistance", &RagdollController::_knockOutDistance)
            .Field("_settleSpeed", &RagdollController::_settleSpeed)
            .Field("_settleTime", &RagdollController::_settleTime)
            .Field("_maxFallTime", &RagdollController::_maxFallTime)
            .Field("_getUpTime", &RagdollController::_getUpTime)
            .Field("_reactionTime", &RagdollController::_reactionTime)
            .Field("_maxPushSpeed", &RagdollController::_maxPushSpeed)
            .Field("_moveRootOnGetUp", &RagdollController::_moveRootOnGetUp);
    }

    unsigned Calls() const override { return CallsFixedUpdate; }
    // The setup checked at load: every bone under "_rigRoot", positive masses and radii, parents
    // named before their children, a positive "_maxPushSpeed".
    Result<void> Validate() const;

    RagdollState State() const { return _state; }
    void SetState(RagdollState state);

    // Pushes bone `bone` with `force` (newtons, over one fixed step) at the world `position` and
    // takes unpin × "_hitWeakening" off its muscle (half that off its parent's and children's).
    // The push only speeds the body up to "_maxPushSpeed" (m/s) along the force, however long it
    // is held or however many hits land in one step: a held ray throws a limp body a few metres
    // rather than across the level. While kinematic nothing happens; while dead or fallen only the push does.
    // A bad index is ignored with a warning.
    void MuscleHit(int bone, float unpin, glm::vec3 force, glm::vec3 position);

    // Published when the character starts to fall, and when it stands again after getting up.
    Stream<Unit>& LoseBalance() { return _loseBalance; }
    Stream<Unit>& RegainBalance() { return _regainBalance; }

    // False from losing balance until it is regained.
    bool HasBalance() const { return _phase == Phase::Balanced; }
    bool IsGettingUp() const { return _phase == Phase::GettingUp; }
    // Mass-weighted mean of the muscle weights, 0..1.
    float Strength() const;

    // Bodies were made; false when the setup was refused (see the logged error).
    bool IsBuilt() const { return _built; }
    int BoneCount() const { return static_cast<int>(_runtime.size()); }
    // By the bone's path as authored ("Hips/LeftUpperLeg") or its name ("LeftUpperLeg"); -1 if none.
    int BoneIndex(std::string_view bone) const;
    float MuscleWeight(int bone) const;
    // Null when out of range or gone.
    Physics::Rigidbody* Body(int bone) const;
    GameObject* BoneObject(int bone) const;

    // Back to standing with full muscles, bodies on the animated pose and at rest; for pooled
    // characters and for tools. Publishes nothing.
    void ResetPose();

    // The stages' side (RagdollStage.h).
    void RestoreAnimatedPose();
    void ApplyPose();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;

private:
    enum class Phase { Balanced, Fallen, GettingUp };

    struct BoneRuntime {
        Weak<GameObject> Bone;
        Weak<Physics::Rigidbody> Body;
        int Parent = -1;
        float Mass = 1.0f;
        float Muscle = 1.0f;
        // The animated pose, recorded after each animation stage.
        Physics::Pose Animated;
        glm::vec3 AnimatedLocalPosition{0.0f};
        glm::quat AnimatedLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
        // Where the body lay when getting up began, or the shown pose kinematic mode keeps.
        Physics::Pose Held;
        // Kinematic mode: the share of Held in the shown pose.
        float HeldWeight = 0.0f;
        // Standing at full strength: the body is kinematic and moved along the animation.
        bool Tracking = false;
        // The speed the pushes since the last fixed step add once that step integrates them.
        glm::vec3 PushedThisStep{0.0f};
    };

    bool Build();
    // Fills `parents` (sized to the bones) when the setup holds.
    Result<void> CheckSetup(std::vector<int>* parents) const;
    bool BuildBone(GameObject& container, const RagdollBone& setup, int index);
    void RecordAnimatedPose();
    void DriveMuscles(float dt);
    void UpdateBalance(float dt);
    void Fall();
    void StartGettingUp();
    void SetTracking(BoneRuntime& bone, bool tracking);
    void StopTracking();
    void EnterKinematic();
    void LeaveKinematic();
    void SetAnimatorEnabled(bool enabled);
    Physics::Pose BodyPose(const BoneRuntime& bone) const;
    Physics::Pose GettingUpPose(const BoneRuntime& bone) const;
    // `force` cut so that, over one fixed step, it speeds the body up along its direction to
    // "_maxPushSpeed" at most; nothing once the body is that fast, and never a pull back.
    glm::vec3 CappedPush(BoneRuntime& bone, const Physics::Rigidbody& body, glm::vec3 force) const;
    void Weaken(int bone, float amount);
    // The root's walk doesn't carry the bodies (the muscles do); a jump farther than
    // "_knockOutDistance" in one step (a spawn, a scripted move) takes them along as they lie.
    void FollowRootJump();

    Weak<GameObject> _rigRoot;
    std::vector<RagdollBone> _bones;
    RagdollState _state = RagdollState::Alive;
    float _muscleStrength = 1.0f;
    float _recoverySpeed = 0.5f;
    float _hitWeakening = 0.2f;
    float _balanceThreshold = 0.7f;
    float _knockOutDistance = 0.5f;
    float _settleSpeed = 0.3f;
    float _settleTime = 0.5f;
    float _maxFallTime = 4.0f;
    float _getUpTime = 0.8f;
    float _reactionTime = 0.5f;
    float _maxPushSpeed = 7.0f;
    bool _moveRootOnGetUp = true;

    std::vector<BoneRuntime> _runtime;
    Weak<GameObject> _container;
    Weak<Animation::Animator> _animator;
    bool _animatorDisabledByUs = false;
    Phase _phase = Phase::Balanced;
    bool _lostBalance = false; // LoseBalance was published and RegainBalance is owed
    float _phaseTime = 0.0f;
    float _settledFor = 0.0f;
    float _sinceDisturbed = 1e9f; // seconds since the last muscle hit or root jump
    bool _built = false;
    bool _everEnabled = false;
    float _totalMass = 0.0f;
    Physics::Pose _rootPose; // the root's world pose at the last fixed step
    Stream<Unit> _loseBalance;
    Stream<Unit> _regainBalance;
    friend class RagdollStage;
    int _stageIndex = -1;
};

} // namespace Engine::Ragdoll

template <>
struct Engine::Data::EnumNames<Engine::Ragdoll::RagdollState> {
    static constexpr std::array<std::string_view, 3> Names{"Alive", "Dead", "Kinematic"};
};
