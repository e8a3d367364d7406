#pragma once
// The scene component that animates a character (registered as "Animator"): it runs an
// AnimatorRuntime over its bones.
//
// Fields: "_controller" (a *.controller.json), "_rig" (a *.rig.json), "_clips" (the rig's folder
// "clips" of *.clip.json), "_overrideSet" (optional *.overrides.json played from the start), all
// assets by path under the asset root, and "_speed" (1; 0 freezes the pose). The component's own
// enabled flag is the animator's: a disabled animator keeps its pose, time and parameters, and
// fires no events.
//
// Loading checks the whole set-up (Validate): the three files are named and load, the controller's
// clips are in the clip folder and bind to the rig, the override set's clips exist, and every rig
// bone path ("Hips/LowerSpine") names a transform below the component's object. A bad set-up fails
// the scene or template load naming file, object and field, so a loaded animator always runs.
//
// On Awake (or on first use, if another component's Awake drives it first) it builds its runtime
// over the asset database's files (shared by every animator that names them) and binds the bones.
//
// Facing: the engine's Forward() is -Z, but the authored clips and rigs face +Z (their left is +X).
// A character template therefore puts this component and its bones under a child node rotated 180
// degrees about Y ("Enemy" -> "Model" at rotation [0, 180, 0] -> "Hips" ...), so the character
// faces its root's Forward().
//
// Each frame the animation stage (AnimationStage.h) steps every enabled animator on an active
// object by the frame's delta, writes the animated bones' local placements and then calls the
// fired events on the object's IAnimationEventReceiver components.
#include "engine/animation/AnimatorRuntime.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Animation {

class Animator : public Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_controller", &Animator::_controller)
            .Field("_rig", &Animator::_rig)
            .Field("_clips", &Animator::_clips)
            .Field("_overrideSet", &Animator::_overrideSet)
            .Field("_speed", &Animator::_speed);
    }

    // The files of a component made in code, before its object first activates. They must outlive
    // the component (assets of the database do, until AssetDatabase::Reset()).
    void Configure(const AnimatorController* controller, const Skeleton* rig, const ClipLibrary* clips,
                   const OverrideSet* overrideSet = nullptr);

    // Whether the set-up can run, with what is wrong named by field ("_rig: no bone ...").
    Result<void> Validate() const;

    // Built and every bone bound. Only a component made in code with a bad set-up (an error is
    // logged) or not yet built answers its calls with "nothing done".
    bool IsReady();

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

    // Plays an override set's clips (the shield's set); null goes back to the controller's own clips.
    // The state keeps its time. False, with an error naming the file, when the set can't be used.
    bool SetOverrideSet(const OverrideSet* set);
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
    bool CopyPoseTo(Animator& target);

    // The animator, for read access in tests and tools; null while inert.
    const AnimatorRuntime* GetAnimator();
    // The transform bound to a rig bone; null when gone or out of range.
    Transform* Bone(int index) const;

    // "Enemy/Model": the object's path from its scene root, for messages.
    std::string ObjectPath() const;

    // The animation stage's side: steps and poses a component that is ready (it only registers then).
    AnimatorRuntime& StageUpdate(float dt);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool EnsureBuilt();
    Result<AnimatorRuntime> MakeAnimator() const;
    // Finds every rig bone below this object; into `out` when given.
    Result<void> BindBones(std::vector<Weak<GameObject>>* out) const;
    Result<void> Build();
    void ApplyPose();

    const AnimatorController* _controller = nullptr;
    const Skeleton* _rig = nullptr;
    const ClipLibrary* _clips = nullptr;
    const OverrideSet* _overrideSet = nullptr;
    float _speed = 1.0f;

    std::optional<AnimatorRuntime> _animator;
    std::vector<Weak<GameObject>> _bones; // one per rig bone
    bool _buildTried = false;
    bool _warnedLostBone = false;

    friend class AnimationStage;
    int _stageIndex = -1;
};

} // namespace Engine::Animation
