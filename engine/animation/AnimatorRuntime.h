#pragma once
// Runs one character's animation controller over its skeleton: parameters, the current state and
// transition blend, override sets, speed, enabled, and the events its clips fire.
//
// Not a scene component: an Animator component owns one and copies Pose() to the bone transforms
// (only AnimatedBones() change), and drains Events() to call the named methods.
// Nothing here allocates per frame: buffers are sized when the animator is built.
#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipLibrary.h"
#include "engine/animation/OverrideSet.h"
#include "engine/animation/Pose.h"
#include "engine/animation/Skeleton.h"
#include "engine/core/Result.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace Engine::Animation {

// The parts an animator runs on. It keeps pointers to them: they must outlive it (the asset
// database keeps loaded ones until AssetDatabase::Reset()).
struct AnimatorDef {
    const Skeleton* Rig = nullptr;
    const AnimatorController* Controller = nullptr;
    const ClipLibrary* Clips = nullptr;
};

// A parameter looked up once by name, for per-frame use.
struct ParameterId {
    int Index = -1;
    bool Valid() const { return Index >= 0; }
};

// One fired clip event. The views stay valid while the animator lives.
struct FiredEvent {
    std::string_view Function;
    std::string_view Argument;
    std::string_view Clip;
    float Time = 0.0f;
};

class AnimatorRuntime {
public:
    // Fails when a part is missing, a state names a clip the library lacks, or a clip animates a
    // bone path the skeleton lacks.
    static Result<AnimatorRuntime> Create(const AnimatorDef& def);

    // One frame: does nothing while disabled; otherwise steps by dt x Speed(). At speed 0 the pose
    // and state freeze.
    void Update(float dt);
    // Manual step by dt x Speed(), also while disabled (events are collected only while enabled).
    // Advance(0) re-evaluates transitions and the pose without moving time; at speed 0 nothing changes.
    void Advance(float dt);

    float Speed() const { return _speed; }
    // Negative speeds are taken as 0: clips don't play backwards.
    void SetSpeed(float speed);
    bool Enabled() const { return _enabled; }
    // A disabled animator keeps its pose, its time and its parameters.
    void SetEnabled(bool enabled) { _enabled = enabled; }

    ParameterId FindParameter(std::string_view name) const;
    // Setters ignore an invalid id or a parameter of another type (and say so in the log once).
    void SetBool(ParameterId id, bool value);
    void SetFloat(ParameterId id, float value);
    void SetTrigger(ParameterId id);
    void ResetTrigger(ParameterId id);
    bool GetBool(ParameterId id) const;
    float GetFloat(ParameterId id) const;
    bool IsTriggerSet(ParameterId id) const;
    // By name: look-up plus the above; false (and a warning) when the name is unknown.
    bool SetBool(std::string_view name, bool value);
    bool SetFloat(std::string_view name, float value);
    bool SetTrigger(std::string_view name);
    bool ResetTrigger(std::string_view name);

    // Plays the set's clips in place of the ones it replaces; null goes back to the controller's own
    // clips. The current state keeps its time. The first use of a set binds its clips (a one-time
    // allocation); later swaps to it are free. Fails, changing nothing, when a replacement clip is
    // missing from the library.
    Result<void> SetOverrideSet(const OverrideSet* set);
    const OverrideSet* ActiveOverrideSet() const;

    // Back to the default state at time 0, parameters at their defaults, no transition, no pending
    // events; the override set stays. For pooled characters that are reused.
    void Reset();
    // Jumps to a state at once, without blending; false when the name is unknown.
    bool Play(std::string_view state);

    int CurrentState() const { return _current.State; }
    std::string_view CurrentStateName() const;
    // Seconds played in the current state x its speed, over its clip's duration: passes 1 at the end
    // of the first loop (the integer part counts loops); a non-looping clip stops at 1.
    float NormalizedTime() const;
    bool IsInTransition() const { return _inTransition; }
    // The clip the current state plays, after overrides.
    std::string_view CurrentClipName() const;

    const Pose& CurrentPose() const { return _pose; }
    // Bones that some clip of the controller or of a used override set animates; the rest keep the
    // rest pose and need not be copied.
    std::span<const int> AnimatedBones() const { return _animatedBones; }
    const Skeleton& GetSkeleton() const { return *_skeleton; }
    const AnimatorController& Controller() const { return *_controller; }

    // Events fired since the last ClearEvents(), in firing order.
    std::span<const FiredEvent> Events() const { return _events; }
    void ClearEvents() { _events.clear(); }

private:
    struct BoundClip {
        const Clip* Source = nullptr;
        std::vector<int> TrackBones; // bone per track
    };
    struct BoundSet {
        const OverrideSet* Set = nullptr; // null for the controller's own clips
        std::vector<int> StateClips;      // bound clip per state
    };
    struct Playback {
        int State = -1;
        double Time = 0.0; // seconds into the clip, unwrapped for looping clips
        bool Started = false;
    };

    AnimatorRuntime() = default;
    Result<void> BindSet(const OverrideSet* set);
    Result<int> BindClip(const Clip* clip);
    const BoundClip& ClipOf(int state) const;
    void Step(float dt);
    void AdvancePlayback(Playback& playback, double dt);
    void CollectEvents(const Clip& clip, double from, double to, bool includeFrom);
    bool TryTransitions();
    bool ConditionsHold(const Transition& transition) const;
    void BeginTransition(const Transition& transition);
    void SamplePlayback(const Playback& playback, std::span<BoneTransform> out) const;
    void EvaluatePose();
    bool CheckParameter(ParameterId id, ParameterType type, const char* what) const;

    const Skeleton* _skeleton = nullptr;
    const AnimatorController* _controller = nullptr;
    const ClipLibrary* _library = nullptr;

    std::vector<BoundClip> _clips;
    std::vector<BoundSet> _sets; // [0] is the controller's own clips
    int _activeSet = 0;
    std::vector<int> _animatedBones;
    std::vector<char> _isAnimated;

    std::vector<float> _parameters;
    mutable std::vector<char> _warnedParameters;

    Playback _current;
    Playback _source;
    bool _inTransition = false;
    bool _sourceFrozen = false; // the blend starts from _frozen rather than a playing state
    float _blendTime = 0.0f;
    float _blendElapsed = 0.0f;

    float _speed = 1.0f;
    bool _enabled = true;

    Pose _pose;
    Pose _sourcePose;
    Pose _frozen;
    std::vector<FiredEvent> _events;
};

} // namespace Engine::Animation
