/*
 * Blends a character between its animation and a set of jointed physics bodies, one for each
 * listed bone. Awake checks the setup, builds or reuses the bodies and takes up the authored
 * state. FixedUpdate then drives the bodies towards the last recorded animation, while ApplyPose
 * records the current animation and writes the mix of both back to the bones. MuscleHit lowers
 * muscle weights, which loosens the drive and shows more of the body. Too little total strength,
 * or a root body too far from its animated place, leads through Fallen and GettingUp back to
 * Balanced.
 */
#include "engine/animation/ragdoll/RagdollController.h"

#include "engine/animation/Animator.h"
#include "engine/animation/ragdoll/RagdollMuscle.h"
#include "engine/animation/ragdoll/RagdollStage.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <string>

namespace Engine::Ragdoll {
namespace {

// A path without a slash is its own last name: "Hips/LeftUpperLeg" gives "LeftUpperLeg" and "Hips"
// stays "Hips".
std::string_view LastName(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The ends return the input itself, so a weight of exactly 0 or 1 adds no rounding, and weights
// outside the range clamp.
Physics::Pose Mix(const Physics::Pose& a, const Physics::Pose& b, float t) {
    if (t <= 0.0f) {
        return a;
    }
    if (t >= 1.0f) {
        return b;
    }
    return {glm::mix(a.Position, b.Position, t), glm::slerp(a.Rotation, b.Rotation, t)};
}

Physics::Pose WorldPose(const Transform& t) {
    return {t.Position(), t.Rotation()};
}

bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The angular velocity that turns `from` into `to` in `dt` seconds, the short way round.
glm::vec3 TurnVelocity(const glm::quat& from, const glm::quat& to, float dt) {
    glm::quat delta = to * glm::conjugate(from);
    // A quaternion and its negative are the same rotation. A negative w means more than half a
    // turn, so flipping the sign picks the shorter way.
    if (delta.w < 0.0f) {
        delta = -delta;
    }
    const glm::vec3 axis{delta.x, delta.y, delta.z};
    const float sinHalf = glm::length(axis);
    // With almost no turn the axis has no usable length to divide by, so the result is zero.
    if (sinHalf < 1e-6f) {
        return glm::vec3(0.0f);
    }
    // The vector part has the length of the half angle's sine, and w is its cosine. A quarter turn
    // in 0.02 s has both at 0.707, so the angle is 1.571 and the speed about 78.5 radians per
    // second.
    const float angle = 2.0f * std::atan2(sinHalf, delta.w);
    return axis / sinHalf * (angle / dt);
}

} // namespace

void RagdollController::Awake() {
    _built = Build();
    if (!_built) {
        return;
    }
    // The recorded pose must exist before SetState, which may fall back on it for a bone without a
    // body.
    RecordAnimatedPose();
    _rootPose = WorldPose(GetTransform());
    // SetState ignores a change to the state it is already in. Starting from Alive makes an
    // authored Dead or Kinematic go through its full entry steps, while an authored Alive needs
    // none.
    const RagdollState authored = _state;
    _state = RagdollState::Alive;
    SetState(authored);
}

void RagdollController::OnEnable() {
    if (!_built) {
        return;
    }
    RagdollStage::Add(*this);
    // The first enable skips the reset, which would set the muscles to full and undo what Awake
    // set up for an authored Dead state.
    if (_everEnabled) {
        ResetPose(); // a pooled character comes back standing
    }
    _everEnabled = true;
}

void RagdollController::OnDisable() {
    RagdollStage::Remove(*this);
    StopTracking(); // no body is left hanging kinematic without its driver
}

void RagdollController::OnDestroy() {
    RagdollStage::Remove(*this);
    // With the character the bodies go anyway; this is for the controller removed on its own.
    GameObject* container = _container.Get();
    if (container != nullptr && !Owner().IsDestroying()) {
        GameObject::Destroy(container);
    }
}

// Stops at the first problem and changes nothing in the scene. When parents is given it must
// already hold one entry per bone; the root's entry is left as the caller set it.
Result<void> RagdollController::CheckSetup(std::vector<int>* parents) const {
    const GameObject* rigRoot = _rigRoot.Get();
    if (rigRoot == nullptr) {
        return Result<void>::Failure("\"_rigRoot\" is not set");
    }
    if (_bones.empty()) {
        return Result<void>::Failure("\"_bones\" is empty");
    }
    // Written as a negated comparison so that NaN fails too. The same form guards the mass, radius
    // and height below.
    if (!(_maxPushSpeed > 0.0f)) {
        return Result<void>::Failure(
            fmt::format("\"_maxPushSpeed\" is {}; it must be positive", _maxPushSpeed));
    }
    for (size_t i = 0; i < _bones.size(); ++i) {
        const RagdollBone& setup = _bones[i];
        if (rigRoot->GetTransform().Find(setup.Bone) == nullptr) {
            return Result<void>::Failure(
                fmt::format("_bones[{}]: bone \"{}\" is not under \"{}\"", i, setup.Bone, rigRoot->Name()));
        }
        if (!(setup.Mass > 0.0f) || !(setup.Radius > 0.0f) || !(setup.Height >= 0.0f)) {
            return Result<void>::Failure(
                fmt::format("_bones[{}]: bone \"{}\" needs a positive mass and radius", i, setup.Bone));
        }
        if (i == 0 && !setup.Parent.empty()) {
            return Result<void>::Failure(fmt::format(
                "_bones[0]: the first bone (\"{}\") is the root body and has no parent", setup.Bone));
        }
        if (i == 0) {
            continue;
        }
        // Searches only the bones before this one. That rules out cycles and a bone being its own
        // parent, and means the parent's body exists by the time BuildBone needs it for the joint.
        int parent = -1;
        for (size_t j = 0; j < i; ++j) {
            if (_bones[j].Bone == setup.Parent) {
                parent = static_cast<int>(j);
            }
        }
        if (parent < 0) {
            return Result<void>::Failure(
                fmt::format("_bones[{}]: bone \"{}\" names parent \"{}\", which is not an earlier bone", i,
                            setup.Bone, setup.Parent));
        }
        if (parents != nullptr) {
            (*parents)[i] = parent;
        }
    }
    return Result<void>::Success();
}

// Runs the same checks as Build, without keeping the parent indices.
Result<void> RagdollController::Validate() const {
    return CheckSetup(nullptr);
}

bool RagdollController::Build() {
    // Check everything before making anything, so a bad setup leaves nothing behind.
    std::vector<int> parents(_bones.size(), -1);
    if (const Result<void> checked = CheckSetup(&parents); !checked) {
        Log::Error("RagdollController ({}): {}; no ragdoll is built", Name(), checked.Error());
        return false;
    }
    GameObject* rigRoot = _rigRoot.Get();
    if (rigRoot == nullptr) {
        return false; // the check above names it
    }
    // The animator is optional: SetAnimatorEnabled does nothing when none is found.
    _animator = rigRoot->GetComponentInChildren<Animation::Animator>(true);
    // A copied character may already carry its "Ragdoll" child. Reusing it avoids a second set of
    // bodies, and BuildBone does the same for each body and its components.
    Transform* existing = GetTransform().Find("Ragdoll");
    GameObject* container = existing != nullptr ? &existing->Owner() : nullptr;
    if (container == nullptr) {
        container = GameObject::Create("Ragdoll", Owner().GetScene());
        container->SetLayer(Owner().Layer());
        container->GetTransform().SetParent(&GetTransform(), false);
    }
    _container = container;
    _runtime.assign(_bones.size(), BoneRuntime{});
    _totalMass = 0.0f;
    for (size_t i = 0; i < _bones.size(); ++i) {
        // Set before BuildBone, which reads the parent index to decide whether the body gets a
        // joint.
        _runtime[i].Parent = parents[i];
        if (!BuildBone(*container, _bones[i], static_cast<int>(i))) {
            return false;
        }
        _totalMass += _bones[i].Mass;
    }
    return true;
}

// Gets or adds each component and then sets its values again, so a reused body ends up with the
// current setup. The bone lookup isn't checked here because CheckSetup has already found every
// path.
bool RagdollController::BuildBone(GameObject& container, const RagdollBone& setup, int index) {
    BoneRuntime& runtime = _runtime[static_cast<size_t>(index)];
    Transform* bone = _rigRoot.Get()->GetTransform().Find(setup.Bone);
    runtime.Bone = &bone->Owner();
    runtime.Mass = setup.Mass;

    const std::string_view name = LastName(setup.Bone);
    Transform* found = container.GetTransform().Find(name);
    GameObject* object = found != nullptr ? &found->Owner() : nullptr;
    if (object == nullptr) {
        object = GameObject::Create(std::string(name), Owner().GetScene());
        object->SetLayer(Owner().Layer());
        object->GetTransform().SetParent(&container.GetTransform(), false);
    }
    // The body's frame is the bone's: the joint sits at its origin and poses copy across as they are.
    object->GetTransform().SetPositionAndRotation(bone->Position(), bone->Rotation());

    auto* body = object->GetComponent<Physics::Rigidbody>();
    if (body == nullptr) {
        body = object->AddComponent<Physics::Rigidbody>();
    }
    body->SetMass(setup.Mass);
    // Simulated unless this controller says otherwise: a copy of a character whose bodies were
    // riding the animation comes with them kinematic.
    body->SetKinematic(false);
    body->SetFollowsParent(false); // the root walks; the muscles or the fall move the bodies
    body->SetAngularDrag(0.5f);    // limp limbs swing out instead of spinning on
    runtime.Body = body;

    auto* capsule = object->GetComponent<Physics::CapsuleCollider>();
    if (capsule == nullptr) {
        capsule = object->AddComponent<Physics::CapsuleCollider>();
    }
    capsule->SetRadius(setup.Radius);
    capsule->SetHeight(setup.Height);
    capsule->SetDirection(setup.Direction);
    capsule->SetCenter(setup.Center);

    // The root body has no parent and gets no joint. For the others the parent body was made in an
    // earlier pass of Build's loop.
    if (runtime.Parent >= 0) {
        Physics::Rigidbody* parentBody = _runtime[static_cast<size_t>(runtime.Parent)].Body.Get();
        Physics::Joint* joint = nullptr;
        if (setup.Joint == RagdollJointKind::Hinge) {
            auto* hinge = object->GetComponent<Physics::HingeJoint>();
            if (hinge == nullptr) {
                hinge = object->AddComponent<Physics::HingeJoint>();
            }
            hinge->SetLimits(true, setup.MinAngle, setup.MaxAngle);
            joint = hinge;
        } else {
            auto* cone = object->GetComponent<Physics::ConeTwistJoint>();
            if (cone == nullptr) {
                cone = object->AddComponent<Physics::ConeTwistJoint>();
            }
            cone->SetLimits(setup.Swing1, setup.Swing2, setup.Twist);
            joint = cone;
        }
        joint->SetConnectedBody(parentBody);
        // The body's frame matches the bone's, so a zero anchor puts the joint at the bone's
        // origin.
        joint->SetAnchor(glm::vec3(0.0f));
        joint->SetAxis(setup.JointAxis);
    }

    auto* muscle = object->GetComponent<RagdollMuscle>();
    if (muscle == nullptr) {
        muscle = object->AddComponent<RagdollMuscle>();
    }
    // Links the body's object back to this controller, with the same index that MuscleHit and Body
    // take.
    muscle->_controller = this;
    muscle->_bone = index;
    return true;
}

// Leaves the old state before entering the new one: tracked bodies are released first, then those
// held by Kinematic. The old state and phase are still needed in the switch to choose what the new
// state starts from.
void RagdollController::SetState(RagdollState state) {
    if (!_built) {
        _state = state; // taken up when the ragdoll is built
        return;
    }
    if (state == _state) {
        return;
    }
    const RagdollState old = _state;
    StopTracking();
    if (old == RagdollState::Kinematic) {
        LeaveKinematic();
    }
    _state = state;
    switch (state) {
    case RagdollState::Alive:
        SetAnimatorEnabled(true);
        // Dead is tested apart from the phase because ResetPose can put a dead character's phase
        // back to Balanced, and it must still get up. Coming from Kinematic, only a character
        // frozen while fallen or getting up does so.
        if (old == RagdollState::Dead || _phase != Phase::Balanced) {
            StartGettingUp();
        }
        break;
    case RagdollState::Dead:
        _phase = Phase::Fallen; // limp bodies: coming back alive means getting up
        for (BoneRuntime& bone : _runtime) {
            bone.Muscle = 0.0f;
            if (Physics::Rigidbody* body = bone.Body.Get()) {
                body->WakeUp();
            }
        }
        SetAnimatorEnabled(false);
        break;
    case RagdollState::Kinematic:
        for (BoneRuntime& bone : _runtime) {
            // Freezes what is on screen. A balanced character with a muscle at 0.7 shows 0.3 of
            // its body, so HeldWeight becomes 0.3 and the rest keeps following the animation. In
            // other cases the held pose counts in full.
            const bool showsAnimation = old == RagdollState::Alive && _phase == Phase::Balanced;
            bone.HeldWeight = showsAnimation ? std::clamp(1.0f - bone.Muscle, 0.0f, 1.0f) : 1.0f;
            // Taken before EnterKinematic. Halfway through getting up, the visible pose is the
            // blend and not the body's, so the blend is what gets held.
            bone.Held = old == RagdollState::Alive && _phase == Phase::GettingUp ? GettingUpPose(bone)
                                                                                 : BodyPose(bone);
        }
        EnterKinematic();
        break;
    }
}

// Tracking marks bodies made kinematic by DriveMuscles only. Those held by the Kinematic state
// have it false, so the early return lets StopTracking pass over them.
void RagdollController::SetTracking(BoneRuntime& bone, bool tracking) {
    if (bone.Tracking == tracking) {
        return;
    }
    bone.Tracking = tracking;
    if (Physics::Rigidbody* body = bone.Body.Get()) {
        body->SetKinematic(tracking); // leaving keeps the velocity the kinematic move had
    }
}

void RagdollController::StopTracking() {
    for (BoneRuntime& bone : _runtime) {
        SetTracking(bone, false);
    }
}

void RagdollController::EnterKinematic() {
    for (BoneRuntime& bone : _runtime) {
        if (Physics::Rigidbody* body = bone.Body.Get()) {
            body->SetKinematic(true);
        }
    }
}

// Clears the velocities so that bodies leave the held pose at rest and don't carry on with earlier
// motion.
void RagdollController::LeaveKinematic() {
    for (BoneRuntime& bone : _runtime) {
        if (Physics::Rigidbody* body = bone.Body.Get()) {
            body->SetKinematic(false);
            body->SetVelocity(glm::vec3(0.0f));
            body->SetAngularVelocity(glm::vec3(0.0f));
        }
    }
}

void RagdollController::SetAnimatorEnabled(bool enabled) {
    Animation::Animator* animator = _animator.Get();
    if (animator == nullptr) {
        return;
    }
    // Remembers whether the animator was switched off here. One that was already off for another
    // reason is not switched on when the character comes back alive.
    if (!enabled && animator->Enabled()) {
        animator->SetEnabled(false);
        _animatorDisabledByUs = true;
    } else if (enabled && _animatorDisabledByUs) {
        animator->SetEnabled(true);
        _animatorDisabledByUs = false;
    }
}

// Pushes the body and then weakens the muscles around it. A dead, fallen or rising character still
// takes the push, but only a balanced one loses muscle weight.
void RagdollController::MuscleHit(int bone, float unpin, glm::vec3 force, glm::vec3 position) {
    if (bone < 0 || bone >= BoneCount()) {
        Log::Warning("RagdollController ({}): muscle hit on bone {} ignored: there are {} bones", Name(),
                     bone, BoneCount());
        return;
    }
    // One NaN would spread through the body's velocity and the muscle sums, so the whole hit is
    // dropped.
    if (!std::isfinite(unpin) || !Finite(force) || !Finite(position)) {
        Log::Warning("RagdollController ({}): muscle hit with a non-finite value ignored", Name());
        return;
    }
    if (_state == RagdollState::Kinematic) {
        return;
    }
    _sinceDisturbed = 0.0f;
    // Makes the bodies dynamic before the push, since a kinematic body doesn't respond to forces.
    // The zeroed timer keeps DriveMuscles from tracking again until _reactionTime has passed.
    StopTracking();
    if (Physics::Rigidbody* body = _runtime[static_cast<size_t>(bone)].Body.Get()) {
        body->AddForceAtPosition(CappedPush(_runtime[static_cast<size_t>(bone)], *body, force), position,
                                 Physics::ForceMode::Force);
        body->WakeUp();
    }
    if (_state != RagdollState::Alive || _phase != Phase::Balanced) {
        return;
    }
    // A negative unpin counts as zero, so a hit can't strengthen a muscle. With unpin 0.4 and
    // _hitWeakening 1, the struck bone loses 0.4 and its parent and direct children lose 0.2 each.
    const float amount = std::max(unpin, 0.0f) * _hitWeakening;
    Weaken(bone, amount);
    const int parent = _runtime[static_cast<size_t>(bone)].Parent;
    if (parent >= 0) {
        Weaken(parent, amount * 0.5f);
    }
    for (int i = 0; i < BoneCount(); ++i) {
        if (_runtime[static_cast<size_t>(i)].Parent == bone) {
            Weaken(i, amount * 0.5f);
        }
    }
}

// Limits the force so that pushes don't take the body above _maxPushSpeed along their direction.
// Speed across the push doesn't count, and a body moving against it has more room.
glm::vec3 RagdollController::CappedPush(BoneRuntime& bone, const Physics::Rigidbody& body,
                                        glm::vec3 force) const {
    const float strength = glm::length(force);
    const float dt = Time::FixedDeltaTime();
    const float mass = body.Mass();
    if (strength <= 0.0f || dt <= 0.0f || mass <= 0.0f) {
        return glm::vec3(0.0f);
    }
    const glm::vec3 direction = force / strength;
    // Hits this step that physics hasn't integrated yet count as speed the body already has.
    const float along = glm::dot(body.Velocity() + bone.PushedThisStep, direction);
    const float room = std::max(_maxPushSpeed - along, 0.0f);
    // A force F changes the speed by F * dt / mass. With a limit of 5, a speed of 3, mass 2 and dt
    // 0.02, the room is 2 and the force at most 200.
    const float applied = std::min(strength, room * mass / dt);
    // Books the speed just given, 2 in that example, so another hit in the same direction before
    // the next step finds no room left.
    bone.PushedThisStep += direction * (applied * dt / mass);
    return direction * applied;
}

void RagdollController::Weaken(int bone, float amount) {
    float& muscle = _runtime[static_cast<size_t>(bone)].Muscle;
    muscle = std::clamp(muscle - amount, 0.0f, 1.0f);
}

// Average muscle weighted by mass, so a weak torso counts for more than a weak hand. Masses 10 and
// 2 with muscles 0.4 and 1 give 6 / 12 = 0.5.
float RagdollController::Strength() const {
    if (_totalMass <= 0.0f) {
        return 0.0f;
    }
    float sum = 0.0f;
    for (const BoneRuntime& bone : _runtime) {
        sum += bone.Mass * bone.Muscle;
    }
    return sum / _totalMass;
}

void RagdollController::FixedUpdate() {
    if (!_built) {
        return;
    }
    // The step after this one integrates every push given so far.
    for (BoneRuntime& bone : _runtime) {
        bone.PushedThisStep = glm::vec3(0.0f);
    }
    // Runs before the state check because a dead character's bodies must also come along when its
    // root jumps.
    FollowRootJump();
    if (_state != RagdollState::Alive) {
        return;
    }
    const float dt = Time::FixedDeltaTime();
    if (dt <= 0.0f) {
        return;
    }
    _sinceDisturbed += dt;
    // Balance comes first, so a fall that starts in this step already stops the muscles in
    // DriveMuscles.
    UpdateBalance(dt);
    if (!IsActiveAndEnabled() || IsDestroying()) {
        return; // a balance handler switched or destroyed us
    }
    DriveMuscles(dt);
}

void RagdollController::FollowRootJump() {
    const Physics::Pose before = _rootPose;
    const Physics::Pose now = WorldPose(GetTransform());
    // Updated on every call, even when nothing is carried, so the distance is that of one step and
    // slow walking never adds up to a jump.
    _rootPose = now;
    if (_state == RagdollState::Kinematic ||
        glm::distance(before.Position, now.Position) <= _knockOutDistance) {
        return;
    }
    // Carried as they lie: a kinematic body would sweep through everything on the way.
    _sinceDisturbed = 0.0f;
    StopTracking();
    const glm::quat turn = now.Rotation * glm::conjugate(before.Rotation);
    for (BoneRuntime& bone : _runtime) {
        if (Physics::Rigidbody* body = bone.Body.Get()) {
            const Physics::Pose lying = body->WorldPose();
            // Turns each body's offset about the old root position and sets it at the new one. A
            // root going from (0,0,0) to (10,0,0) without turning takes a body at (1,1,0) to
            // (11,1,0).
            body->MovePosition(now.Position + turn * (lying.Position - before.Position));
            body->MoveRotation(glm::normalize(turn * lying.Rotation));
        }
    }
}

void RagdollController::UpdateBalance(float dt) {
    switch (_phase) {
    case Phase::Balanced: {
        const BoneRuntime& root = _runtime.front();
        const bool knockedOut =
            glm::distance(BodyPose(root).Position, root.Animated.Position) > _knockOutDistance;
        // Checked before this step's recovery, so a hit that brings the strength below the
        // threshold causes a fall even if recovery would have lifted it back.
        if (knockedOut || Strength() < _balanceThreshold) {
            Fall();
            return;
        }
        for (BoneRuntime& bone : _runtime) {
            bone.Muscle = std::min(1.0f, bone.Muscle + _recoverySpeed * dt);
        }
        return;
    }
    case Phase::Fallen: {
        _phaseTime += dt;
        bool still = true;
        for (const BoneRuntime& bone : _runtime) {
            const Physics::Rigidbody* body = bone.Body.Get();
            if (body != nullptr && glm::length(body->Velocity()) > _settleSpeed) {
                still = false;
                break;
            }
        }
        // One moving body restarts the count, so the bodies must lie still for _settleTime without
        // a break. _maxFallTime ends the wait for a body that never comes to rest.
        _settledFor = still ? _settledFor + dt : 0.0f;
        if (_settledFor >= _settleTime || _phaseTime >= _maxFallTime) {
            StartGettingUp();
        }
        return;
    }
    case Phase::GettingUp:
        _phaseTime += dt;
        if (_phaseTime < _getUpTime) {
            return;
        }
        // The phase, muscles and flag are all set before the event goes out, so a handler that
        // changes the state acts on a finished recovery.
        _phase = Phase::Balanced;
        for (BoneRuntime& bone : _runtime) {
            bone.Muscle = 1.0f;
        }
        if (_lostBalance) {
            _lostBalance = false;
            _regainBalance.Publish();
        }
        return;
    }
}

void RagdollController::Fall() {
    _phase = Phase::Fallen;
    _phaseTime = 0.0f;
    _settledFor = 0.0f;
    StopTracking();
    for (BoneRuntime& bone : _runtime) {
        bone.Muscle = 0.0f;
    }
    // The flag pairs the two events: regaining is published only after a loss was. The event is
    // last because a handler may disable or destroy the controller.
    if (!_lostBalance) {
        _lostBalance = true;
        _loseBalance.Publish();
    }
}

void RagdollController::StartGettingUp() {
    _phase = Phase::GettingUp;
    _phaseTime = 0.0f;
    for (BoneRuntime& bone : _runtime) {
        // The poses are kept before the root moves below. GettingUpPose blends from them, and the
        // bodies are put back on them.
        bone.Held = BodyPose(bone);
    }
    if (!_moveRootOnGetUp) {
        return;
    }
    // Stand up where the hips lie, not where the character was hit.
    BoneRuntime& root = _runtime.front();
    glm::vec3 shift = root.Held.Position - root.Animated.Position;
    // Only the horizontal part counts, so the root keeps its height. Hips held at (3, 0.2, 4) and
    // animated at (1, 1, 4) shift the character by (2, 0, 0).
    shift.y = 0.0f;
    Transform& character = GetTransform();
    character.SetPosition(character.Position() + shift);
    for (BoneRuntime& bone : _runtime) {
        // The recorded pose is in world space and was taken before the shift, so it must move too
        // or the blend would lead back to the old place.
        bone.Animated.Position += shift;
        // The bodies moved with the root; put them back so physics sees no teleport.
        if (Physics::Rigidbody* body = bone.Body.Get()) {
            body->GetTransform().SetPositionAndRotation(bone.Held.Position, bone.Held.Rotation);
        }
    }
    // Without this, FollowRootJump would take a long shift for a jump and carry the bodies a
    // second time.
    _rootPose = WorldPose(character);
}

Physics::Pose RagdollController::BodyPose(const BoneRuntime& bone) const {
    const Physics::Rigidbody* body = bone.Body.Get();
    return body != nullptr ? body->WorldPose() : bone.Animated;
}

// Eases in and out between the held pose and the animation, which may keep moving. A quarter of
// the way through the time the blend is 0.156, at half it is 0.5. A _getUpTime of zero gives the
// animation at once.
Physics::Pose RagdollController::GettingUpPose(const BoneRuntime& bone) const {
    const float t = _getUpTime > 0.0f ? std::clamp(_phaseTime / _getUpTime, 0.0f, 1.0f) : 1.0f;
    return Mix(bone.Held, bone.Animated, t * t * (3.0f - 2.0f * t));
}

void RagdollController::DriveMuscles(float dt) {
    if (_phase == Phase::Fallen) {
        return;
    }
    const float strength = std::clamp(_muscleStrength, 0.0f, 1.0f);
    const glm::vec3 gravityStep = Physics::PhysicsScene::World().Settings().Gravity * dt;
    for (BoneRuntime& bone : _runtime) {
        Physics::Rigidbody* body = bone.Body.Get();
        if (body == nullptr) {
            continue;
        }
        const bool gettingUp = _phase == Phase::GettingUp;
        // Cubed, so a half-strength muscle is clearly slack while a full one still holds the pose.
        const float weight = gettingUp ? 1.0f : bone.Muscle * bone.Muscle * bone.Muscle * strength;
        // Only a full muscle at full strength rides the animation as a kinematic body, and only
        // once it has been left alone for _reactionTime. Until then it is driven by velocity and
        // can still be pushed.
        const bool tracking = !gettingUp && weight >= 1.0f && _sinceDisturbed >= _reactionTime;
        SetTracking(bone, tracking);
        if (tracking) {
            body->MovePosition(bone.Animated.Position);
            body->MoveRotation(bone.Animated.Rotation);
            continue;
        }
        // A fully slack muscle leaves the body's velocity to physics.
        if (weight <= 0.0f) {
            continue;
        }
        const Physics::Pose target = gettingUp ? GettingUpPose(bone) : bone.Animated;
        const Physics::Pose now = BodyPose(bone);
        // Blending the current velocity towards the one that reaches the target in this step: a
        // full muscle tracks the pose exactly, a weak one lets gravity and pushes win a share.
        // Gravity adds its share during the step, so it is taken off in advance.
        const glm::vec3 reach =
            (target.Position - now.Position) / dt - (body->UseGravity() ? gravityStep : glm::vec3(0.0f));
        body->SetVelocity(glm::mix(body->Velocity(), reach, weight));
        const glm::vec3 turn = TurnVelocity(now.Rotation, target.Rotation, dt);
        body->SetAngularVelocity(glm::mix(body->AngularVelocity(), turn, weight));
    }
}

// Keeps world poses for driving and blending, and local ones for RestoreAnimatedPose. A bone whose
// object is gone keeps its last values.
void RagdollController::RecordAnimatedPose() {
    for (BoneRuntime& bone : _runtime) {
        if (GameObject* object = bone.Bone.Get()) {
            const Transform& t = object->GetTransform();
            bone.Animated = WorldPose(t);
            bone.AnimatedLocalPosition = t.LocalPosition();
            bone.AnimatedLocalRotation = t.LocalRotation();
        }
    }
}

// Takes back what ApplyPose wrote. Otherwise a bone that nothing has animated since would have its
// blended pose recorded as animation.
void RagdollController::RestoreAnimatedPose() {
    if (!_built) {
        return;
    }
    for (BoneRuntime& bone : _runtime) {
        if (GameObject* object = bone.Bone.Get()) {
            Transform& t = object->GetTransform();
            t.SetLocalPosition(bone.AnimatedLocalPosition);
            t.SetLocalRotation(bone.AnimatedLocalRotation);
        }
    }
}

// Expects the bones to hold the animation's pose when called, as that is what it records and
// blends from.
void RagdollController::ApplyPose() {
    if (!_built) {
        return;
    }
    RecordAnimatedPose(); // every world pose before any bone is rewritten
    for (BoneRuntime& bone : _runtime) {
        GameObject* object = bone.Bone.Get();
        if (object == nullptr) {
            continue;
        }
        Physics::Pose shown = bone.Animated;
        switch (_state) {
        case RagdollState::Alive:
            if (_phase == Phase::Balanced) {
                if (bone.Muscle < 1.0f) {
                    // A muscle at 0.7 shows 0.3 of the body. The share is linear here, while
                    // DriveMuscles cubes the same value for its pull.
                    shown = Mix(bone.Animated, BodyPose(bone), 1.0f - bone.Muscle);
                }
            } else if (_phase == Phase::GettingUp) {
                shown = GettingUpPose(bone);
            } else {
                shown = BodyPose(bone);
            }
            break;
        case RagdollState::Dead:
            shown = BodyPose(bone);
            break;
        case RagdollState::Kinematic:
            shown = Mix(bone.Animated, bone.Held, bone.HeldWeight);
            // The bodies are placed on the shown pose, so they stay with the character and are in
            // the right place when the state ends.
            if (Physics::Rigidbody* body = bone.Body.Get()) {
                body->GetTransform().SetPositionAndRotation(shown.Position, shown.Rotation);
            }
            break;
        }
        // World poses are written in list order. Moving a bone carries the bones below it along,
        // and those later in the list then get their own pose.
        object->GetTransform().SetPositionAndRotation(shown.Position, shown.Rotation);
    }
}

// Puts bones and bodies back on the animation at rest, with full muscles. The state is left as it
// is, and a pending regain event is dropped without being published.
void RagdollController::ResetPose() {
    if (!_built) {
        return;
    }
    StopTracking(); // the bodies jump to the pose below instead of sweeping there
    // Restored before recording, so the pose taken is the animation's and not the last blend
    // shown.
    RestoreAnimatedPose();
    RecordAnimatedPose();
    _phase = Phase::Balanced;
    // Large enough to pass for a long time without a hit, so full muscles can track again in the
    // next step.
    _sinceDisturbed = 1e9f;
    _lostBalance = false;
    _phaseTime = 0.0f;
    _settledFor = 0.0f;
    // Stops FollowRootJump from carrying the bodies when the character was moved to a new place
    // before the reset.
    _rootPose = WorldPose(GetTransform());
    for (BoneRuntime& bone : _runtime) {
        bone.Muscle = 1.0f;
        if (Physics::Rigidbody* body = bone.Body.Get()) {
            body->GetTransform().SetPositionAndRotation(bone.Animated.Position, bone.Animated.Rotation);
            body->SetVelocity(glm::vec3(0.0f));
            body->SetAngularVelocity(glm::vec3(0.0f));
        }
    }
}

// Takes a full path or just the last name, and the first match in the list wins. Before the build
// there are no runtime entries, so the answer is -1.
int RagdollController::BoneIndex(std::string_view bone) const {
    for (size_t i = 0; i < _bones.size() && i < _runtime.size(); ++i) {
        if (_bones[i].Bone == bone || LastName(_bones[i].Bone) == bone) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// An index out of range, such as the -1 of a failed BoneIndex, gives 0 here and null in the two
// methods below.
float RagdollController::MuscleWeight(int bone) const {
    return bone >= 0 && bone < BoneCount() ? _runtime[static_cast<size_t>(bone)].Muscle : 0.0f;
}

Physics::Rigidbody* RagdollController::Body(int bone) const {
    return bone >= 0 && bone < BoneCount() ? _runtime[static_cast<size_t>(bone)].Body.Get() : nullptr;
}

GameObject* RagdollController::BoneObject(int bone) const {
    return bone >= 0 && bone < BoneCount() ? _runtime[static_cast<size_t>(bone)].Bone.Get() : nullptr;
}

} // namespace Engine::Ragdoll
