/*
 * Builds an animator from asset paths the first time it is needed, ties each rig bone to a
 * transform below the object and copies poses onto those transforms. Calls that need the animator
 * go through EnsureBuilt, which runs Build at most once, so another component may call in before
 * Awake. After a failed build the animator and the bone list are both empty and such calls return
 * neutral values. Stepping and resetting end in ApplyPose, while enabling and disabling register
 * and unregister the component with the animation stage.
 */
#include "engine/animation/AnimatorComponent.h"

#include "engine/animation/AnimationAssetCache.h"
#include "engine/animation/AnimationStage.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <cmath>
#include <fmt/format.h>

namespace Engine::Animation {

void AnimatorComponent::Configure(std::string controller, std::string rig, std::string clips,
                                  std::string overrideSet) {
    // Only stores the paths. After the one build attempt, new controller, rig and clip paths have
    // no effect, but UseDefaultOverrideSet still reads the override path stored here.
    _controllerPath = std::move(controller);
    _rigPath = std::move(rig);
    _clipsPath = std::move(clips);
    _overrideSetPath = std::move(overrideSet);
}

std::string AnimatorComponent::ObjectPath() const {
    std::string path = Owner().Name();
    for (const Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        path = t->Owner().Name() + "/" + path;
    }
    return path;
}

bool AnimatorComponent::EnsureBuilt() {
    if (!_buildTried) {
        // Set before Build runs, so a failed build is logged once and not retried on each later
        // call, and a call that comes back here during the build cannot start a second one.
        _buildTried = true;
        if (!Build()) {
            // Build can fail after the animator exists, for example at a missing bone. Both
            // members are dropped because has_value() is the readiness test, and it must not be
            // true with half the bones bound.
            _animator.reset();
            _bones.clear();
            Log::Error("Animator on \"{}\": {}", ObjectPath(), _buildError);
        }
    }
    return _animator.has_value();
}

bool AnimatorComponent::Build() {
    if (_controllerPath.empty() || _rigPath.empty() || _clipsPath.empty()) {
        _buildError = "\"_controller\", \"_rig\" and \"_clips\" must all name files";
        return false;
    }
    // All three files are loaded before any error is looked at. The loop then reports the first
    // non-empty message in the order rig, controller, clips, and the values are read only once it
    // has passed.
    auto rig = LoadCachedSkeleton(_rigPath);
    auto controller = LoadCachedController(_controllerPath);
    auto clips = LoadCachedClipLibrary(_clipsPath);
    for (const std::string* error : {&rig.Error(), &controller.Error(), &clips.Error()}) {
        if (!error->empty()) {
            _buildError = *error;
            return false;
        }
    }
    auto built = Animator::Create({rig.Value(), controller.Value(), clips.Value()});
    if (!built) {
        _buildError = built.Error();
        return false;
    }
    _animator.emplace(std::move(built.Value()));

    const Skeleton& skeleton = *rig.Value();
    // One slot for each rig bone, animated or not, so a skeleton bone index is also the index into
    // this list.
    _bones.assign(static_cast<size_t>(skeleton.BoneCount()), Weak<GameObject>());
    for (int i = 0; i < skeleton.BoneCount(); ++i) {
        Transform* bone = GetTransform().Find(skeleton.Path(i));
        if (bone == nullptr) {
            _buildError = fmt::format("no bone \"{}\" below this object (rig \"{}\", {})", skeleton.Path(i),
                                      skeleton.Name(), _rigPath);
            return false;
        }
        // Held weakly, since the scene may destroy a bone while the animator lives; ApplyPose and
        // Bone test for null on every use.
        _bones[static_cast<size_t>(i)].Reset(&bone->Owner());
    }

    if (!_overrideSetPath.empty()) {
        auto set = LoadCachedOverrideSet(_overrideSetPath);
        // A load error is wrapped in the same result type as a refusal by the animator, so one
        // check below covers both.
        auto used = set ? _animator->SetOverrideSet(set.Value()) : Result<bool>::Failure(set.Error());
        if (!used) {
            _buildError = used.Error();
            return false;
        }
    }
    _animator->SetSpeed(_speed);
    // Reads back the speed the animator settled on, so Speed() agrees with it even if the value
    // from the scene data was adjusted.
    _speed = _animator->Speed();
    // The build can happen before OnEnable or on a disabled component, so the current state is
    // copied here; OnEnable and OnDisable keep it in step afterwards.
    _animator->SetEnabled(IsActiveAndEnabled());
    ApplyPose();
    return true;
}

bool AnimatorComponent::IsReady() {
    return EnsureBuilt();
}

void AnimatorComponent::Awake() {
    EnsureBuilt();
}

void AnimatorComponent::OnEnable() {
    // A component whose build failed is not added to the stage, which is what lets StageUpdate use
    // the animator without a check.
    if (!EnsureBuilt()) {
        return;
    }
    _animator->SetEnabled(true);
    AnimationStage::EnsureInstalled();
    AnimationStage::Add(*this);
}

void AnimatorComponent::OnDisable() {
    // Runs even when the build failed and OnEnable added nothing, so Remove has to accept a
    // component that is not registered.
    AnimationStage::Remove(*this);
    if (_animator) {
        _animator->SetEnabled(false);
        _animator->ClearEvents(); // a disabled animator fires nothing, not even what was pending
    }
}

// Needs a built animator. It writes position and rotation of the animated bones only: scale and
// the rig's other bones keep whatever they were last given.
void AnimatorComponent::ApplyPose() {
    const auto& pose = _animator->CurrentPose().Bones;
    for (const int bone : _animator->AnimatedBones()) {
        GameObject* target = _bones[static_cast<size_t>(bone)].Get();
        if (target == nullptr) {
            // One flag serves all bones, so only the first lost bone is logged, not every one on
            // every frame.
            if (!_warnedLostBone) {
                _warnedLostBone = true;
                Log::Warning("Animator on \"{}\": bone \"{}\" was destroyed; it is no longer animated",
                             ObjectPath(), _animator->GetSkeleton().Path(bone));
            }
            continue;
        }
        Transform& t = target->GetTransform();
        t.SetLocalPosition(pose[static_cast<size_t>(bone)].Position);
        t.SetLocalRotation(pose[static_cast<size_t>(bone)].Rotation);
    }
}

Animator& AnimatorComponent::StageUpdate(float dt) {
    _animator->Update(dt);
    ApplyPose();
    return *_animator;
}

void AnimatorComponent::Advance(float dt) {
    if (EnsureBuilt()) {
        _animator->Advance(dt);
        ApplyPose();
    }
}

void AnimatorComponent::ResetAnimation() {
    if (EnsureBuilt()) {
        _animator->Reset();
        // Posed at once, because the next stage step may be a frame away and a disabled animator
        // gets none.
        ApplyPose();
    }
}

void AnimatorComponent::SetSpeed(float speed) {
    // For example -2, NaN and infinity all become 0, while 1.5 stays. No build is started here:
    // before the build the value just waits in the field, and Build hands it to the animator.
    _speed = std::isfinite(speed) && speed > 0.0f ? speed : 0.0f;
    if (_animator) {
        _animator->SetSpeed(_speed);
    }
}

ParameterId AnimatorComponent::FindParameter(std::string_view name) {
    return EnsureBuilt() ? _animator->FindParameter(name) : ParameterId{};
}

bool AnimatorComponent::SetBool(std::string_view name, bool value) {
    // The && stops before the animator is touched when the build failed, so an inert component
    // answers false. The other accessors guard themselves the same way.
    return EnsureBuilt() && _animator->SetBool(name, value);
}
bool AnimatorComponent::SetFloat(std::string_view name, float value) {
    return EnsureBuilt() && _animator->SetFloat(name, value);
}
bool AnimatorComponent::SetTrigger(std::string_view name) {
    return EnsureBuilt() && _animator->SetTrigger(name);
}
bool AnimatorComponent::ResetTrigger(std::string_view name) {
    return EnsureBuilt() && _animator->ResetTrigger(name);
}

void AnimatorComponent::SetBool(ParameterId id, bool value) {
    if (EnsureBuilt()) {
        _animator->SetBool(id, value);
    }
}
void AnimatorComponent::SetFloat(ParameterId id, float value) {
    if (EnsureBuilt()) {
        _animator->SetFloat(id, value);
    }
}
void AnimatorComponent::SetTrigger(ParameterId id) {
    if (EnsureBuilt()) {
        _animator->SetTrigger(id);
    }
}
void AnimatorComponent::ResetTrigger(ParameterId id) {
    if (EnsureBuilt()) {
        _animator->ResetTrigger(id);
    }
}
bool AnimatorComponent::GetBool(ParameterId id) {
    return EnsureBuilt() && _animator->GetBool(id);
}
float AnimatorComponent::GetFloat(ParameterId id) {
    return EnsureBuilt() ? _animator->GetFloat(id) : 0.0f;
}

bool AnimatorComponent::SetOverrideSet(std::string_view path) {
    if (!EnsureBuilt()) {
        return false;
    }
    if (path.empty()) {
        // An empty path means no override set, so nothing is loaded.
        return _animator->SetOverrideSet(nullptr).Ok();
    }
    auto set = LoadCachedOverrideSet(path);
    // If the file fails to load, the animator is not called at all and keeps the set it was
    // playing.
    auto used = set ? _animator->SetOverrideSet(set.Value()) : Result<bool>::Failure(set.Error());
    if (!used) {
        Log::Error("Animator on \"{}\": override set \"{}\" not used: {}", ObjectPath(), path, used.Error());
        return false;
    }
    return true;
}

bool AnimatorComponent::UseDefaultOverrideSet() {
    // With an empty field this takes the empty-path branch and returns to the controller's own
    // clips.
    return SetOverrideSet(_overrideSetPath);
}

const OverrideSet* AnimatorComponent::ActiveOverrideSet() {
    return EnsureBuilt() ? _animator->ActiveOverrideSet() : nullptr;
}

std::string_view AnimatorComponent::CurrentStateName() {
    return EnsureBuilt() ? _animator->CurrentStateName() : std::string_view();
}

std::string_view AnimatorComponent::CurrentClipName() {
    return EnsureBuilt() ? _animator->CurrentClipName() : std::string_view();
}

float AnimatorComponent::NormalizedTime() {
    return EnsureBuilt() ? _animator->NormalizedTime() : 0.0f;
}

const Animator* AnimatorComponent::GetAnimator() {
    return EnsureBuilt() ? &*_animator : nullptr;
}

Transform* AnimatorComponent::Bone(int index) const {
    // Does not start a build. Before one, or after a failed one, the list is empty, so every index
    // gives null.
    if (index < 0 || static_cast<size_t>(index) >= _bones.size()) {
        return nullptr;
    }
    GameObject* bone = _bones[static_cast<size_t>(index)].Get();
    return bone != nullptr ? &bone->GetTransform() : nullptr;
}

namespace {

// Order matters as well as content, because CopyPoseTo uses one index for both rigs: "Hips",
// "Hips/LowerSpine" against the same two paths swapped is refused. Two components sharing one
// skeleton skip the comparison.
bool SameBones(const Skeleton& a, const Skeleton& b) {
    if (&a == &b) {
        return true;
    }
    if (a.BoneCount() != b.BoneCount()) {
        return false;
    }
    for (int i = 0; i < a.BoneCount(); ++i) {
        if (a.Path(i) != b.Path(i)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool AnimatorComponent::CopyPoseTo(AnimatorComponent& target) {
    if (!EnsureBuilt() || !target.EnsureBuilt()) {
        // The target is only built if the source was, so an existing animator here means the
        // target is the one that failed.
        Log::Error("Animator on \"{}\": cannot copy its pose to \"{}\": {} is not ready", ObjectPath(),
                   target.ObjectPath(), _animator ? "the target" : "the source");
        return false;
    }
    const Skeleton& from = _animator->GetSkeleton();
    const Skeleton& to = target._animator->GetSkeleton();
    if (!SameBones(from, to)) {
        Log::Error("Animator on \"{}\": cannot copy its pose to \"{}\": skeletons don't match (rig \"{}\" "
                   "with {} bones, rig \"{}\" with {} bones)",
                   ObjectPath(), target.ObjectPath(), from.Name(), from.BoneCount(), to.Name(),
                   to.BoneCount());
        return false;
    }
    const auto& pose = _animator->CurrentPose().Bones;
    for (int i = 0; i < from.BoneCount(); ++i) {
        Transform* destination = target.Bone(i);
        // A bone the target has lost is skipped; the rest are still copied and the call still
        // succeeds.
        if (destination == nullptr) {
            continue;
        }
        // What is on screen: the animated pose, or whatever moved the bone since (a ragdoll).
        if (const Transform* source = Bone(i)) {
            destination->SetLocalPosition(source->LocalPosition());
            destination->SetLocalRotation(source->LocalRotation());
        } else {
            // The source's own bone is gone, so the animator's last computed pose stands in for
            // it.
            destination->SetLocalPosition(pose[static_cast<size_t>(i)].Position);
            destination->SetLocalRotation(pose[static_cast<size_t>(i)].Rotation);
        }
    }
    return true;
}

} // namespace Engine::Animation
