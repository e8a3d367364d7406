#pragma once
// The scene component that animates a character: registered as "Animator".
//
// Fields: "_controller" (a *.controller.json), "_rig" (a *.rig.json), "_clips" (the rig's folder of
// *.clip.json), "_overrideSet" (optional *.overrides.json played from the start), all paths under
// the asset root, and "_speed" (1; 0 freezes the pose). The component's own enabled flag is the
// animator's: a disabled animator keeps its pose, time and parameters, and fires no events.
//
// On Awake (or on first use, if another component's Awake drives it first) it builds its Animator
// from the shared, cached files and binds every rig bone path ("Hips/LowerSpine") to the transform
// at that path below its own object. A bone that is missing is an error naming the object and the
// path; the component then stays inert (its calls do nothing) rather than crash.
//
// Facing: the engine's Forward() is -Z, but the authored clips and rigs face +Z (their left is +X).
// A character template therefore puts this component and its bones under a child node rotated 180
// degrees about Y ("Enemy" -> "Model" at rotation [0, 180, 0] -> "Hips" ...), so the character
// faces its root's Forward().
//
// Each frame the animation stage (AnimationStage.h) steps every enabled animator on an active
// object by the frame's delta, writes the animated bones' local placements and then calls the
// fired events on the object's IAnimationEventReceiver components.
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Animation {

class AnimatorComponent : public Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_controller", &AnimatorComponent::_controllerPath)
            .Field("_rig", &AnimatorComponent::_rigPath)
            .Field("_clips", &AnimatorComponent::_clipsPath)
            .Field("_overrideSet", &AnimatorComponent::_overrideSetPath)
            .Field("_speed", &AnimatorComponent::_speed);
    }

    // Paths for components made in code; take effect when the component builds.
    void Configure(std::string controller, std::string rig, std::string clips, std::string overrideSet = {});

    // Built and every bone bound. An inert component answers every call with "nothing done".
    bool IsReady();
    // Why it is not ready ("" when it is, or has not tried yet).
    const std::string& BuildError() const { return _buildError; }

    // Parameters. By name: false (and a warning) for an unknown name. A looked-up id is for
    // per-frame use; an invalid id is ignored (and said once).
    ParameterId FindParameter(std::string_view name);
    bool SetBool(std::string_view name, bool value);
    bool SetFloat(std::string_view name, float value);
    bool SetTrigger(std::string_view name);
    bool ResetTrigger(std::string_view name);
    void SetBool(ParameterId id, bool value);
    void SetFloat(ParameterId id, float value);
    void SetTrigger(ParameterId id);
    void ResetTrigger(ParameterId id);
    bool GetBool(ParameterId id);
    float GetFloat(ParameterId id);

    float Speed() const { return _speed; }
    // Negative or non-finite speeds are taken as 0.
    void SetSpeed(float speed);

    // Steps by dt x Speed() now and poses the bones, whether enabled or not (a soul takes its first
    // pose this way before it turns its animator off). Events fire only while enabled, at the next
    // animation stage.
    void Advance(float dt);

    // Back to the default state at time 0 with default parameters, posed; the override set stays.
    // For pooled characters that are reused.
    void ResetAnimation();

    // Plays an override set's clips (the shield's set); "" goes back to the controller's own clips.
    // The state keeps its time. False, with an error naming the file, when the set can't be used.
    bool SetOverrideSet(std::string_view path);
    // Back to the set named by the "_overrideSet" field (or none).
    bool UseDefaultOverrideSet();
    // Null while the controller's own clips play.
    const OverrideSet* ActiveOverrideSet();

    // "" while inert.
    std::string_view CurrentStateName();
    std::string_view CurrentClipName();
    float NormalizedTime();

    // Writes this character's current on-screen pose (its bones' local placements) onto `target`'s
    // bones, all of them. Refused, with an error naming both objects and rigs, unless both are ready
    // and their rigs have the same bones in the same order. The target's own animator keeps
    // running: disable it first if the copied pose is to stay.
    bool CopyPoseTo(AnimatorComponent& target);

    // The animator, for read access in tests and tools; null while inert.
    const Animator* GetAnimator();
    // The transform bound to a rig bone; null when gone or out of range.
    Transform* Bone(int index) const;

    // "Enemy/Model": the object's path from its scene root, for messages.
    std::string ObjectPath() const;

    // The animation stage's side: steps and poses a component that is ready (it only registers then).
    Animator& StageUpdate(float dt);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool EnsureBuilt();
    bool Build();
    void ApplyPose();

    std::string _controllerPath;
    std::string _rigPath;
    std::string _clipsPath;
    std::string _overrideSetPath;
    float _speed = 1.0f;

    std::optional<Animator> _animator;
    std::vector<Weak<GameObject>> _bones; // one per rig bone
    bool _buildTried = false;
    bool _warnedLostBone = false;
    std::string _buildError;

    friend class AnimationStage;
    int _stageIndex = -1;
};

} // namespace Engine::Animation
