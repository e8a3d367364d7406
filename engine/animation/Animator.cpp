/*
 * Connects an AnimatorRuntime to a tree of game objects: the runtime computes poses, and this
 * component writes them to the transforms of the bones. The runtime is built on first need, and
 * nearly all public calls go through EnsureBuilt, which tries only once. Between OnEnable and
 * OnDisable the animation stage steps it through StageUpdate. _bones is indexed by the rig's bone
 * index, which is what ties a pose entry to its object. When the build failed, setters do nothing
 * and getters return empty values.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationStage.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <cmath>
#include <fmt/format.h>

namespace Engine::Animation {

// Only stores the pointers and does not rebuild an existing runtime, so it has to come before the
// first call that reaches EnsureBuilt.
void Animator::Configure(const AnimatorController* controller, const Skeleton* rig, const ClipLibrary* clips,
                         const OverrideSet* overrideSet) {
    _controller = controller;
    _rig = rig;
    _clips = clips;
    _overrideSet = overrideSet;
}

// Walks up the parents and puts each name in front: "Hand" below "Arm" below "Enemy" gives
// "Enemy/Arm/Hand".
std::string Animator::ObjectPath() const {
    std::string path = Owner().Name();
    for (const Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        path = t->Owner().Name() + "/" + path;
    }
    return path;
}

// Builds a runtime without touching the component, so Validate can use it as a dry run. Each error
// begins with the name of the field to correct.
Result<AnimatorRuntime> Animator::MakeAnimator() const {
    using R = Result<AnimatorRuntime>;
    if (_controller == nullptr) {
        return R::Failure("_controller: name a *.controller.json file");
    }
    if (_rig == nullptr) {
        return R::Failure("_rig: name a *.rig.json file");
    }
    if (_clips == nullptr) {
        return R::Failure("_clips: name the rig's folder of clips");
    }
    auto built = AnimatorRuntime::Create({_rig, _controller, _clips});
    if (!built) {
        return R::Failure(fmt::format("_controller: {} (with rig {}, clips {})", built.Error(), _rig->Path(),
                                      _clips->Path()));
    }
    // The override set is optional, but one that the runtime refuses fails the whole build. A
    // later SetOverrideSet call that is refused only returns false.
    if (_overrideSet != nullptr) {
        if (auto used = built.Value().SetOverrideSet(_overrideSet); !used) {
            return R::Failure(fmt::format("_overrideSet: {}: {}", _overrideSet->Path(), used.Error()));
        }
    }
    return built;
}

// Resolves every rig bone by its path below this object, and one missing bone is a failure. With a
// null `out` it only checks. Entries are added in rig order, so position i is bone i; after a
// failure `out` may be partly filled.
Result<void> Animator::BindBones(std::vector<Weak<GameObject>>* out) const {
    for (int i = 0; i < _rig->BoneCount(); ++i) {
        Transform* bone = GetTransform().Find(_rig->Path(i));
        if (bone == nullptr) {
            return Result<void>::Failure(
                fmt::format("_rig: no bone \"{}\" below this object (rig \"{}\", {})", _rig->Path(i),
                            _rig->Name(), _rig->Path()));
        }
        if (out != nullptr) {
            out->emplace_back(&bone->Owner());
        }
    }
    return Result<void>::Success();
}

// Does the same checks as Build, then discards the runtime and keeps no bones.
Result<void> Animator::Validate() const {
    if (Result<AnimatorRuntime> built = MakeAnimator(); !built) {
        return Result<void>::Failure(built.Error());
    }
    return BindBones(nullptr);
}

bool Animator::EnsureBuilt() {
    if (!_buildTried) {
        // Set before the attempt, so a failed build is logged once and not repeated on each call,
        // which could be every frame.
        _buildTried = true;
        if (const Result<void> built = Build(); !built) {
            // Leaves nothing half built: BindBones may have stored some bones before it failed.
            _animator.reset();
            _bones.clear();
            Log::Error("Animator on \"{}\": {}", ObjectPath(), built.Error());
        }
    }
    return _animator.has_value();
}

Result<void> Animator::Build() {
    Result<AnimatorRuntime> built = MakeAnimator();
    if (!built) {
        return Result<void>::Failure(built.Error());
    }
    _bones.clear();
    _bones.reserve(static_cast<size_t>(_rig->BoneCount()));
    if (Result<void> bound = BindBones(&_bones); !bound) {
        return bound;
    }
    // Reached only when both the runtime and all bones are there, so a filled _animator implies a
    // complete _bones.
    _animator.emplace(std::move(built.Value()));
    _animator->SetSpeed(_speed);
    // Reads the speed back, so that _speed holds the value the runtime really uses.
    _speed = _animator->Speed();
    _animator->SetEnabled(IsActiveAndEnabled());
    // Puts the bones in the starting pose at once, without waiting for the first stage run.
    ApplyPose();
    return Result<void>::Success();
}

// Not a plain query: the first call may build the runtime and log an error.
bool Animator::IsReady() {
    return EnsureBuilt();
}

void Animator::Awake() {
    EnsureBuilt();
}

// An animator whose build failed never joins the stage, which is why StageUpdate can use _animator
// unchecked.
void Animator::OnEnable() {
    if (!EnsureBuilt()) {
        return;
    }
    _animator->SetEnabled(true);
    AnimationStage::Add(*this);
}

void Animator::OnDisable() {
    // Does nothing for an animator that was never added, so this is fine after a failed build too.
    AnimationStage::Remove(*this);
    if (_animator) {
        _animator->SetEnabled(false);
        _animator->ClearEvents(); // a disabled animator fires nothing, not even what was pending
    }
}

// Writes position and rotation of the animated bones only; scale and the remaining bones keep
// whatever other code gave them.
void Animator::ApplyPose() {
    const auto& pose = _animator->CurrentPose().Bones;
    for (const int bone : _animator->AnimatedBones()) {
        GameObject* target = _bones[static_cast<size_t>(bone)].Get();
        if (target == nullptr) {
            // A bone destroyed after the build is skipped and the rest go on moving. The flag is
            // per animator, so only the first lost bone is reported.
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

// Returns the runtime so that the stage can collect its events and clear them after the pose is
// written.
AnimatorRuntime& Animator::StageUpdate(float dt) {
    _animator->Update(dt);
    ApplyPose();
    return *_animator;
}

// Steps on request, outside the stage's run, and also works on a component that has not been built
// yet.
void Animator::Advance(float dt) {
    if (EnsureBuilt()) {
        _animator->Advance(dt);
        ApplyPose();
    }
}

void Animator::ResetAnimation() {
    if (EnsureBuilt()) {
        _animator->Reset();
        ApplyPose();
    }
}

void Animator::SetSpeed(float speed) {
    // NaN, infinities and negative values all become 0: -2 gives 0, while 1.5 stays 1.5. The
    // result is kept even without a runtime, and Build applies it later.
    _speed = std::isfinite(speed) && speed > 0.0f ? speed : 0.0f;
    if (_animator) {
        _animator->SetSpeed(_speed);
    }
}

ParameterId Animator::FindParameter(std::string_view name) {
    return EnsureBuilt() ? _animator->FindParameter(name) : ParameterId{};
}

// The setters by name return false when there is no runtime; the overloads by id return nothing
// and drop the call silently.
bool Animator::SetBool(std::string_view name, bool value) {
    return EnsureBuilt() && _animator->SetBool(name, value);
}
bool Animator::SetFloat(std::string_view name, float value) {
    return EnsureBuilt() && _animator->SetFloat(name, value);
}
bool Animator::SetTrigger(std::string_view name) {
    return EnsureBuilt() && _animator->SetTrigger(name);
}
bool Animator::ResetTrigger(std::string_view name) {
    return EnsureBuilt() && _animator->ResetTrigger(name);
}

void Animator::SetBool(ParameterId id, bool value) {
    if (EnsureBuilt()) {
        _animator->SetBool(id, value);
    }
}
void Animator::SetFloat(ParameterId id, float value) {
    if (EnsureBuilt()) {
        _animator->SetFloat(id, value);
    }
}
void Animator::SetTrigger(ParameterId id) {
    if (EnsureBuilt()) {
        _animator->SetTrigger(id);
    }
}
void Animator::ResetTrigger(ParameterId id) {
    if (EnsureBuilt()) {
        _animator->ResetTrigger(id);
    }
}
bool Animator::GetBool(ParameterId id) {
    return EnsureBuilt() && _animator->GetBool(id);
}
float Animator::GetFloat(ParameterId id) {
    return EnsureBuilt() ? _animator->GetFloat(id) : 0.0f;
}

bool Animator::SetOverrideSet(const OverrideSet* set) {
    if (!EnsureBuilt()) {
        return false;
    }
    if (auto used = _animator->SetOverrideSet(set); !used) {
        Log::Error("Animator on \"{}\": override set {} not used: {}", ObjectPath(), set->Path(),
                   used.Error());
        return false;
    }
    return true;
}

bool Animator::UseDefaultOverrideSet() {
    // Goes back to the set given to Configure, which is null if there was none.
    return SetOverrideSet(_overrideSet);
}

const OverrideSet* Animator::ActiveOverrideSet() {
    return EnsureBuilt() ? _animator->ActiveOverrideSet() : nullptr;
}

std::string_view Animator::CurrentStateName() {
    return EnsureBuilt() ? _animator->CurrentStateName() : std::string_view();
}

std::string_view Animator::CurrentClipName() {
    return EnsureBuilt() ? _animator->CurrentClipName() : std::string_view();
}

float Animator::NormalizedTime() {
    return EnsureBuilt() ? _animator->NormalizedTime() : 0.0f;
}

const AnimatorRuntime* Animator::GetAnimator() {
    // Points into this component's own storage, so the pointer must not outlive the component.
    return EnsureBuilt() ? &*_animator : nullptr;
}

// Does not trigger a build. The result is null for an index out of range, for any index while
// _bones is empty, and for a bone that was destroyed.
Transform* Animator::Bone(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _bones.size()) {
        return nullptr;
    }
    GameObject* bone = _bones[static_cast<size_t>(index)].Get();
    return bone != nullptr ? &bone->GetTransform() : nullptr;
}

namespace {

// Two separately loaded rigs match when they have the same paths in the same order. Order matters
// because CopyPoseTo uses one index for both.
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

bool Animator::CopyPoseTo(Animator& target) {
    if (!EnsureBuilt() || !target.EnsureBuilt()) {
        // An empty _animator means the source failed, so the target is blamed only when the source
        // is ready.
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
    // Used only for source bones whose object is gone; the runtime still has a pose for them.
    const auto& pose = _animator->CurrentPose().Bones;
    for (int i = 0; i < from.BoneCount(); ++i) {
        Transform* destination = target.Bone(i);
        if (destination == nullptr) {
            continue;
        }
        // What is on screen: the animated pose, or whatever moved the bone since (a ragdoll).
        if (const Transform* source = Bone(i)) {
            // Local values are copied, so the target takes the pose relative to its own parents
            // and not the source's place in the world.
            destination->SetLocalPosition(source->LocalPosition());
            destination->SetLocalRotation(source->LocalRotation());
        } else {
            destination->SetLocalPosition(pose[static_cast<size_t>(i)].Position);
            destination->SetLocalRotation(pose[static_cast<size_t>(i)].Rotation);
        }
    }
    // True even if some destroyed target bones were skipped.
    return true;
}

} // namespace Engine::Animation
