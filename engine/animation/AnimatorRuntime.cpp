/*
 * Plays a controller's states over a skeleton and leaves the resulting pose and fired clip events
 * for the owner to read. Creation binds clip tracks to bone indices and stores, per override set,
 * which bound clip a state plays, so stepping needs no name look-ups. A step first moves the
 * playing clips and collects their events, then tests transitions, then samples and blends the
 * pose, so a transition sees the time already advanced. Parameters are kept as floats whatever
 * their type, and the setters only store values, which take effect at the next step.
 */
#include "engine/animation/AnimatorRuntime.h"

#include "engine/animation/PoseSampler.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Engine::Animation {

namespace {

// Enough for a busy frame of a few clips; the buffer only grows if the owner never drains it.
constexpr size_t EventCapacity = 64;

std::string_view TypeName(ParameterType type) {
    switch (type) {
    case ParameterType::Bool:
        return "bool";
    case ParameterType::Float:
        return "float";
    case ParameterType::Trigger:
        return "trigger";
    }
    // Reached only for a value outside the enum; the switch covers its three members.
    return "?";
}

} // namespace

Result<AnimatorRuntime> AnimatorRuntime::Create(const AnimatorDef& def) {
    if (!def.Rig || !def.Controller || !def.Clips) {
        return Result<AnimatorRuntime>::Failure(
            "an animator needs a skeleton, a controller and a clip library");
    }
    AnimatorRuntime a;
    a._skeleton = def.Rig;
    a._controller = def.Controller;
    a._library = def.Clips;
    // Must be sized before BindSet, which flags bones in it through BindClip.
    a._isAnimated.assign(static_cast<size_t>(a._skeleton->BoneCount()), 0);
    // Binding null first puts the controller's own clips at _sets[0], which the initial _activeSet
    // of 0 refers to.
    if (auto bound = a.BindSet(nullptr); !bound) {
        return Result<AnimatorRuntime>::Failure(
            fmt::format("animator of controller \"{}\": {}", a._controller->Name(), bound.Error()));
    }
    for (const ParameterDef& p : a._controller->Parameters()) {
        a._parameters.push_back(p.Default);
    }
    // One flag per parameter plus a last one shared by ids that match no parameter; see
    // CheckParameter.
    a._warnedParameters.assign(a._parameters.size() + 1, 0);
    // All three poses start as complete rest poses because later sampling and blending write only
    // the animated bones.
    a._pose = Pose::Rest(*a._skeleton);
    a._sourcePose = a._pose;
    a._frozen = a._pose;
    a._events.reserve(EventCapacity);
    a._current = Playback{a._controller->DefaultState(), 0.0, false};
    // Gives a valid pose before the first step. It needs the bound set, the poses and _current, so
    // it comes last.
    a.EvaluatePose();
    return Result<AnimatorRuntime>::Success(std::move(a));
}

// Returns the index of the clip's binding, reusing the existing one when states or sets share a
// clip. Entries are only ever appended, so indices stored in a BoundSet stay valid when _clips
// grows, which pointers into it would not.
Result<int> AnimatorRuntime::BindClip(const Clip* clip) {
    for (size_t i = 0; i < _clips.size(); ++i) {
        if (_clips[i].Source == clip) {
            return Result<int>::Success(static_cast<int>(i));
        }
    }
    BoundClip bound{clip, {}};
    for (size_t i = 0; i < clip->Tracks.size(); ++i) {
        const int bone = _skeleton->FindBone(clip->Tracks[i].BonePath);
        if (bone < 0) {
            return Result<int>::Failure(
                fmt::format("clip \"{}\" tracks[{}].bone: rig \"{}\" has no bone \"{}\"", clip->Name, i,
                            _skeleton->Name(), clip->Tracks[i].BonePath));
        }
        bound.TrackBones.push_back(bone);
    }
    // Runs only once every track has found its bone, so a clip that fails to bind marks none. The
    // flags keep _animatedBones free of duplicates when several clips or tracks move the same
    // bone.
    for (const int bone : bound.TrackBones) {
        if (!_isAnimated[static_cast<size_t>(bone)]) {
            _isAnimated[static_cast<size_t>(bone)] = 1;
            _animatedBones.push_back(bone);
        }
    }
    std::sort(_animatedBones.begin(), _animatedBones.end());
    _clips.push_back(std::move(bound));
    return Result<int>::Success(static_cast<int>(_clips.size() - 1));
}

// Builds the state-to-clip table for one set. If states 0 and 2 play the same clip and state 1
// another, the first bind gives StateClips {0, 1, 0}.
Result<void> AnimatorRuntime::BindSet(const OverrideSet* set) {
    if (set) {
        // Checks the whole set up front, including replacements for clips that no state plays, so
        // a misspelt name is reported even if it would have no effect here.
        for (const auto& [original, replacement] : set->Replacements) {
            if (!_library->Find(replacement)) {
                return Result<void>::Failure(
                    fmt::format("override set \"{}\": replacement for \"{}\": no clip is named \"{}\"",
                                set->Name, original, replacement));
            }
        }
    }
    BoundSet bound{set, {}};
    const auto states = _controller->States();
    for (size_t s = 0; s < states.size(); ++s) {
        const std::string_view name = set ? set->Resolve(states[s].Clip) : std::string_view(states[s].Clip);
        const auto clip = _library->Find(name);
        if (!clip) {
            return Result<void>::Failure(
                fmt::format("states[{}] \"{}\": no clip is named \"{}\"", s, states[s].Name, name));
        }
        auto index = BindClip(clip);
        if (!index) {
            return Result<void>::Failure(index.Error());
        }
        bound.StateClips.push_back(index.Value());
    }
    // Added only once all states are bound, so a set that failed is not found by SetOverrideSet
    // and is tried again on the next request.
    _sets.push_back(std::move(bound));
    return Result<void>::Success();
}

Result<void> AnimatorRuntime::SetOverrideSet(const OverrideSet* set) {
    // Sets are recognised by pointer, not content: changing the replacements of an already bound
    // set has no effect on its table. Null matches entry 0 here and so never binds again.
    for (size_t i = 0; i < _sets.size(); ++i) {
        if (_sets[i].Set == set) {
            _activeSet = static_cast<int>(i);
            return Result<void>::Success();
        }
    }
    auto bound = BindSet(set);
    if (!bound) {
        return bound;
    }
    // Switches only after a successful bind; on failure the previous set stays active. The pose is
    // not resampled here and shows the new clips from the next evaluation.
    _activeSet = static_cast<int>(_sets.size() - 1);
    return bound;
}

const OverrideSet* AnimatorRuntime::ActiveOverrideSet() const {
    return _sets[static_cast<size_t>(_activeSet)].Set;
}

// Goes from state to clip index through the active set, so a swap of sets affects the current
// state and a blend's source state alike. The state must be a valid index, and the reference lasts
// only until another clip is bound.
const AnimatorRuntime::BoundClip& AnimatorRuntime::ClipOf(int state) const {
    const BoundSet& set = _sets[static_cast<size_t>(_activeSet)];
    return _clips[static_cast<size_t>(set.StateClips[static_cast<size_t>(state)])];
}

void AnimatorRuntime::SetSpeed(float speed) {
    // NaN and infinity also become 0, which Advance treats as frozen.
    _speed = std::isfinite(speed) && speed > 0.0f ? speed : 0.0f;
}

void AnimatorRuntime::Update(float dt) {
    if (_enabled) {
        Advance(dt);
    }
}

void AnimatorRuntime::Advance(float dt) {
    // Speed 0 leaves before transitions are tested, whereas a dt of 0 at a non-zero speed still
    // runs a full step.
    if (_speed == 0.0f) {
        return;
    }
    // A negative or non-finite dt counts as 0, so time never runs backwards. At speed 2, a dt of
    // 0.1 steps by 0.2, and blends run faster by the same factor.
    Step(std::isfinite(dt) && dt > 0.0f ? dt * _speed : 0.0f);
}

void AnimatorRuntime::Step(float dt) {
    // The current state advances before the fading one, so its events come first in the buffer.
    AdvancePlayback(_current, dt);
    if (_inTransition) {
        if (!_sourceFrozen) {
            AdvancePlayback(_source, dt);
        }
        // Blend time follows the animator's speed but not the Speed of the states being blended.
        _blendElapsed += dt;
        if (_blendElapsed >= _blendTime) {
            _inTransition = false;
        }
    }
    // Tested also during a blend, when _current is already the target state, so a blend can be
    // interrupted by the target's own transitions. A state entered here stays at time 0 until the
    // next step.
    TryTransitions();
    EvaluatePose();
}

void AnimatorRuntime::AdvancePlayback(Playback& playback, double dt) {
    const State& state = _controller->States()[static_cast<size_t>(playback.State)];
    const Clip& clip = *ClipOf(playback.State).Source;
    const double from = playback.Time;
    double to = from + dt * static_cast<double>(state.Speed);
    // A non-looping clip holds at its end; a looping one runs on unwrapped, so that NormalizedTime
    // can count loops.
    if (!clip.Loop) {
        to = std::min(to, static_cast<double>(clip.Duration));
    }
    // Events passed while disabled are dropped, not delivered later: time and Started move on
    // regardless.
    if (_enabled) {
        CollectEvents(clip, from, to, !playback.Started);
    }
    playback.Time = to;
    playback.Started = true;
}

void AnimatorRuntime::CollectEvents(const Clip& clip, double from, double to, bool includeFrom) {
    if (clip.Events.empty()) {
        return;
    }
    const auto fire = [&](const ClipEvent& e) {
        _events.push_back(FiredEvent{e.Function, e.Argument, clip.Name, e.Time});
    };
    if (!clip.Loop) {
        for (const ClipEvent& e : clip.Events) {
            const double t = e.Time;
            // The range excludes `from`, so an event on the boundary of two steps fires once, and
            // a clip resting at its end has an empty range. The first step of a playback includes
            // `from`; otherwise an event at time 0 would be missed.
            if ((includeFrom ? t >= from : t > from) && t <= to) {
                fire(e);
            }
        }
        return;
    }
    // Each event fires at most once per step, at its first occurrence after `from`, so a long
    // step neither floods the buffer nor skips an event. Events later in the current loop come
    // before those of the next one.
    const double length = clip.Duration;
    const double loopStart = std::floor(from / length) * length;
    // The first pass takes events still ahead in the current loop, the second those already behind
    // `from`, moved on by one length. With length 2, from 1.8 and to 2.6, an event at 1.9 fires in
    // the first pass, then one at 0.5 fires as 2.5 in the second.
    for (const bool nextLoop : {false, true}) {
        for (const ClipEvent& e : clip.Events) {
            const double t = loopStart + e.Time;
            const bool passed = includeFrom ? t < from : t <= from;
            if (passed == nextLoop && (nextLoop ? t + length : t) <= to) {
                fire(e);
            }
        }
    }
}

bool AnimatorRuntime::ConditionsHold(const Transition& transition) const {
    // Exit time is measured on the current state, for any-state transitions too. An exit time of
    // 0.9 on a 2 second clip waits for 1.8 seconds; in a looping clip it then stays satisfied
    // through later loops.
    if (transition.HasExitTime && NormalizedTime() < transition.ExitTime) {
        return false;
    }
    const auto conditions = _controller->Conditions().subspan(static_cast<size_t>(transition.FirstCondition),
                                                              static_cast<size_t>(transition.ConditionCount));
    // Without conditions the loop is skipped and the exit time alone decides. Greater and Less are
    // strict, so a value equal to the threshold meets neither.
    for (const Condition& c : conditions) {
        const float v = _parameters[static_cast<size_t>(c.Parameter)];
        bool holds = false;
        switch (c.Mode) {
        case ConditionMode::If:
            holds = v != 0.0f;
            break;
        case ConditionMode::IfNot:
            holds = v == 0.0f;
            break;
        case ConditionMode::Greater:
            holds = v > c.Threshold;
            break;
        case ConditionMode::Less:
            holds = v < c.Threshold;
            break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

bool AnimatorRuntime::TryTransitions() {
    const auto transitions = _controller->Transitions();
    for (const int i : _controller->AnyStateTransitions()) {
        const Transition& t = transitions[static_cast<size_t>(i)];
        // Without this check, an any-state transition whose condition stays true would restart its
        // target on every step.
        if (t.To == _current.State && !t.CanTransitionToSelf) {
            continue;
        }
        if (ConditionsHold(t)) {
            // At most one transition is taken per step. Returning at once also matters because
            // BeginTransition changes _current and clears triggers the remaining tests would read.
            BeginTransition(t);
            return true;
        }
    }
    for (const int i : _controller->TransitionsFrom(_current.State)) {
        const Transition& t = transitions[static_cast<size_t>(i)];
        if (ConditionsHold(t)) {
            BeginTransition(t);
            return true;
        }
    }
    return false;
}

void AnimatorRuntime::BeginTransition(const Transition& transition) {
    const auto conditions = _controller->Conditions().subspan(static_cast<size_t>(transition.FirstCondition),
                                                              static_cast<size_t>(transition.ConditionCount));
    const auto parameters = _controller->Parameters();
    for (const Condition& c : conditions) {
        // Only triggers are cleared; bools and floats keep their values until set again.
        if (parameters[static_cast<size_t>(c.Parameter)].Type == ParameterType::Trigger) {
            _parameters[static_cast<size_t>(c.Parameter)] = 0.0f;
        }
    }
    if (transition.BlendTime <= 0.0f) {
        _inTransition = false;
    } else {
        if (_inTransition) {
            // Interrupted mid-blend: blend on from what is on screen now.
            EvaluatePose();
            _frozen.Bones = _pose.Bones;
            _sourceFrozen = true;
        } else {
            _source = _current;
            _sourceFrozen = false;
        }
        _inTransition = true;
        _blendTime = transition.BlendTime;
        _blendElapsed = 0.0f;
    }
    // Started is false so that events at time 0 of the new clip fire on its first step.
    _current = Playback{transition.To, 0.0, false};
}

void AnimatorRuntime::SamplePlayback(const Playback& playback, std::span<BoneTransform> out) const {
    const auto rest = _skeleton->RestPose();
    // Bones animated by some other clip but not by this one return to rest here; otherwise they
    // would keep what was last written to the buffer.
    for (const int bone : _animatedBones) {
        out[static_cast<size_t>(bone)] = rest[static_cast<size_t>(bone)];
    }
    const BoundClip& bound = ClipOf(playback.State);
    double time = playback.Time;
    if (bound.Source->Loop) {
        // Wraps in double before narrowing to float: 5.3 seconds into a 2 second loop samples at
        // 1.3.
        time = std::fmod(time, static_cast<double>(bound.Source->Duration));
    }
    SampleClipTracks(*bound.Source, bound.TrackBones, static_cast<float>(time), out);
}

void AnimatorRuntime::EvaluatePose() {
    SamplePlayback(_current, _pose.Bones);
    if (!_inTransition) {
        return;
    }
    // _inTransition is set only with a positive blend time, so the division is defined. After 0.05
    // of 0.2 seconds the weight is 0.25.
    const float w = std::clamp(_blendElapsed / _blendTime, 0.0f, 1.0f);
    if (!_sourceFrozen) {
        SamplePlayback(_source, _sourcePose.Bones);
    }
    // Blends in place: _pose.Bones is both the current state's sample and the output, and bones
    // outside _animatedBones are left alone.
    BlendBones(_sourceFrozen ? _frozen.Bones : _sourcePose.Bones, _pose.Bones, w, _animatedBones,
               _pose.Bones);
}

// Speed, the enabled flag and the flags for warnings already logged are kept too.
void AnimatorRuntime::Reset() {
    const auto parameters = _controller->Parameters();
    for (size_t i = 0; i < parameters.size(); ++i) {
        _parameters[i] = parameters[i].Default;
    }
    _current = Playback{_controller->DefaultState(), 0.0, false};
    _inTransition = false;
    _events.clear();
    EvaluatePose();
}

bool AnimatorRuntime::Play(std::string_view state) {
    const int index = _controller->FindState(state);
    if (index < 0) {
        Log::Warning("animator of controller \"{}\": no state is named \"{}\"", _controller->Name(), state);
        return false;
    }
    // Parameters and pending events are untouched, so a trigger that is already set can move the
    // animator out of this state on the next step.
    _current = Playback{index, 0.0, false};
    _inTransition = false;
    EvaluatePose();
    return true;
}

std::string_view AnimatorRuntime::CurrentStateName() const {
    return _controller->States()[static_cast<size_t>(_current.State)].Name;
}

std::string_view AnimatorRuntime::CurrentClipName() const {
    return ClipOf(_current.State).Source->Name;
}

float AnimatorRuntime::NormalizedTime() const {
    return static_cast<float>(_current.Time / static_cast<double>(ClipOf(_current.State).Source->Duration));
}

ParameterId AnimatorRuntime::FindParameter(std::string_view name) const {
    return ParameterId{_controller->FindParameter(name)};
}

bool AnimatorRuntime::CheckParameter(ParameterId id, ParameterType type, const char* what) const {
    const auto parameters = _controller->Parameters();
    const bool known = id.Index >= 0 && static_cast<size_t>(id.Index) < parameters.size();
    if (known && parameters[static_cast<size_t>(id.Index)].Type == type) {
        return true;
    }
    // Once per parameter: a wrong call in a per-frame path must not flood the log.
    char& warned = _warnedParameters[known ? static_cast<size_t>(id.Index) : parameters.size()];
    if (!warned) {
        warned = 1;
        if (known) {
            Log::Warning("animator of controller \"{}\": {} on \"{}\", which is a {} parameter",
                         _controller->Name(), what, parameters[static_cast<size_t>(id.Index)].Name,
                         TypeName(parameters[static_cast<size_t>(id.Index)].Type));
        } else {
            Log::Warning("animator of controller \"{}\": {} with an unknown parameter id",
                         _controller->Name(), what);
        }
    }
    return false;
}

void AnimatorRuntime::SetBool(ParameterId id, bool value) {
    if (CheckParameter(id, ParameterType::Bool, "SetBool")) {
        _parameters[static_cast<size_t>(id.Index)] = value ? 1.0f : 0.0f;
    }
}

void AnimatorRuntime::SetFloat(ParameterId id, float value) {
    if (CheckParameter(id, ParameterType::Float, "SetFloat")) {
        _parameters[static_cast<size_t>(id.Index)] = value;
    }
}

void AnimatorRuntime::SetTrigger(ParameterId id) {
    if (CheckParameter(id, ParameterType::Trigger, "SetTrigger")) {
        _parameters[static_cast<size_t>(id.Index)] = 1.0f;
    }
}

void AnimatorRuntime::ResetTrigger(ParameterId id) {
    if (CheckParameter(id, ParameterType::Trigger, "ResetTrigger")) {
        _parameters[static_cast<size_t>(id.Index)] = 0.0f;
    }
}

bool AnimatorRuntime::GetBool(ParameterId id) const {
    // The check comes first because it also guards the index; a rejected id reads as false.
    return CheckParameter(id, ParameterType::Bool, "GetBool") &&
           _parameters[static_cast<size_t>(id.Index)] != 0.0f;
}

float AnimatorRuntime::GetFloat(ParameterId id) const {
    return CheckParameter(id, ParameterType::Float, "GetFloat") ? _parameters[static_cast<size_t>(id.Index)]
                                                                : 0.0f;
}

bool AnimatorRuntime::IsTriggerSet(ParameterId id) const {
    return CheckParameter(id, ParameterType::Trigger, "IsTriggerSet") &&
           _parameters[static_cast<size_t>(id.Index)] != 0.0f;
}

namespace {

// Shared by the setters that take a name. The result tells only whether the name exists: a
// parameter of another type still gives true, although the id setter ignores the value. An unknown
// name is logged on every call, not once.
template <typename F>
bool ByName(const AnimatorRuntime& a, std::string_view name, F&& set) {
    const ParameterId id = a.FindParameter(name);
    if (!id.Valid()) {
        Log::Warning("animator of controller \"{}\": no parameter is named \"{}\"", a.Controller().Name(),
                     name);
        return false;
    }
    set(id);
    return true;
}

} // namespace

bool AnimatorRuntime::SetBool(std::string_view name, bool value) {
    // The ParameterId argument selects the id overload, so this does not call itself.
    return ByName(*this, name, [&](ParameterId id) { SetBool(id, value); });
}
bool AnimatorRuntime::SetFloat(std::string_view name, float value) {
    return ByName(*this, name, [&](ParameterId id) { SetFloat(id, value); });
}
bool AnimatorRuntime::SetTrigger(std::string_view name) {
    return ByName(*this, name, [&](ParameterId id) { SetTrigger(id); });
}
bool AnimatorRuntime::ResetTrigger(std::string_view name) {
    return ByName(*this, name, [&](ParameterId id) { ResetTrigger(id); });
}

} // namespace Engine::Animation
