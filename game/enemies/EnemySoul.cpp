/*
 * Blends the soul's skeleton from an enemy's pose into the first pose of its own animation, then
 * lets its animator take over. OnCommission records the end pose and empties the start pose,
 * SaveStartPose then copies the enemy's bones, and StartPoseLerping starts the updates that move
 * the soul's bones. The calls need that order. Bones and both poses are paired by index alone, so
 * the whole scheme rests on one depth-first order, which Validate checks for the soul's own list.
 */
#include "game/enemies/EnemySoul.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/UpdateSystemExt.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace Enemies {

namespace {

// "Hips/LowerSpine/MiddleSpine": the node's path from the walk's root, for messages.
std::string PathFrom(const Engine::Transform& root, const Engine::Transform& node) {
    std::string path = node.Owner().Name();
    // Without this exit the loop would start above the root and never meet it.
    if (&node == &root) {
        return path;
    }
    // Climbs from the node and puts each parent's name in front; for a node outside the root's
    // tree the path runs up to the topmost parent.
    for (const Engine::Transform* t = node.Parent(); t != nullptr; t = t->Parent()) {
        path = t->Owner().Name() + "/" + path;
        if (t == &root) {
            break;
        }
    }
    return path;
}

// The short way round, so a rotation and its negation (the same turn) never blend through zero;
// a blend that still has no length (degenerate records) keeps `last` rather than turning NaN.
glm::quat Nlerp(const glm::quat& from, glm::quat to, float t, const glm::quat& last) {
    // Example: from (w = 1) to its negation has a dot product of -1. Unflipped, the halfway mix
    // would be zero; flipped, it stays the same rotation.
    if (glm::dot(from, to) < 0.0f) {
        to = -to;
    }
    const glm::quat mixed = from * (1.0f - t) + to * t;
    // A straight mix of two unit quaternions is shorter than 1: for turns 90 degrees apart it is
    // about 0.924 long at the midpoint, so it has to be rescaled.
    const float length = glm::length(mixed);
    return length > 1e-6f ? mixed / length : last;
}

} // namespace

Engine::Result<void> EnemySoul::Validate() const {
    using R = Engine::Result<void>;
    // The duration is a divisor in DoPoseLerping, so zero is refused here. The negated test
    // catches NaN, the second one infinity.
    if (!(_posLerpDuration > 0.0f) || !std::isfinite(_posLerpDuration)) {
        return R::Failure("_posLerpDuration must be above 0 seconds");
    }
    if (!(_powerDuration >= 0.0f) || !std::isfinite(_powerDuration)) {
        return R::Failure("_powerDuration must be 0 or more seconds");
    }
    if (!_animator) {
        return R::Failure("_animator is not set: the soul needs its animator");
    }
    if (!_renderer) {
        return R::Failure("_renderer is not set: the soul needs its mesh");
    }
    const Engine::GameObject* hipsRoot = _hipsRoot.Get();
    if (hipsRoot == nullptr) {
        return R::Failure("_hipsRoot is not set: the root of the soul's skeleton");
    }
    std::vector<const Engine::Transform*> walk;
    SaveTransformsToList(hipsRoot->GetTransform(), walk);
    // Comes before the loop below, which indexes _hips by positions in the walk.
    if (walk.size() != _hips.size()) {
        return R::Failure("_hips lists " + std::to_string(_hips.size()) + " nodes, but the skeleton below " +
                          "_hipsRoot has " + std::to_string(walk.size()));
    }
    for (std::size_t i = 0; i < walk.size(); ++i) {
        const Engine::GameObject* listed = _hips[i].Get();
        // Compares the nodes themselves, not their names, so a bone of another skeleton with the
        // same name is refused.
        if (listed == nullptr || &listed->GetTransform() != walk[i]) {
            return R::Failure("_hips[" + std::to_string(i) + "] must be \"" +
                              PathFrom(hipsRoot->GetTransform(), *walk[i]) +
                              "\": the list follows the skeleton depth-first");
        }
    }
    return R::Success();
}

void EnemySoul::Awake() {
    // Once, so recording and blending never allocate.
    _trmBuffer.reserve(_hips.size());
    _startPosBuffer.reserve(_hips.size());
    _endPosBuffer.reserve(_hips.size());
}

Engine::Render::Bounds EnemySoul::Bounds() const {
    if (Engine::Render::MeshRenderer* renderer = _renderer.Get()) {
        return renderer->WorldBounds();
    }
    // Without a renderer both fields of the bounds are the soul's own position.
    const glm::vec3 at = GetTransform().Position();
    return {at, at};
}

void EnemySoul::OnCommission() {
    GetTransform().SetLocalScale(glm::vec3(1.0f)); // the absorber shrank it on its last use
    if (Engine::Animation::Animator* animator = _animator.Get()) {
        // The first pose of its own animation, held until the blend ends.
        animator->ResetAnimation();
        // The pose has to be on the bones before they are recorded below.
        animator->Advance(Engine::Time::DeltaTime());
        // Left on, the animator would compete with the blend for the same bones. DoPoseLerping
        // switches it on again at the end.
        animator->SetEnabled(false);
    }
    _endPosBuffer.clear();
    if (const Engine::GameObject* hipsRoot = _hipsRoot.Get()) {
        SaveTransformationsToList(hipsRoot->GetTransform(), _endPosBuffer);
    }
    // Drops the pose of an earlier use. Until SaveStartPose fills it, a blend has no pairs to work
    // on and moves no bone.
    _startPosBuffer.clear();
}

void EnemySoul::OnDisable() {
    // A soul disabled in mid-blend must not go on receiving updates.
    UpdateSys::UpdateSystemExt::StopUpdate(this);
    _isBlending = false;
}

// Lists a parent before its children: a root with children A and B, where A has a child A1, gives
// root, A, A1, B.
void EnemySoul::SaveTransformsToList(const Engine::Transform& root,
                                     std::vector<const Engine::Transform*>& list) {
    list.push_back(&root);
    for (const Engine::Transform* child : root.Children()) {
        SaveTransformsToList(*child, list);
    }
}

// Must visit nodes in the same order as SaveTransformsToList, since the poses are matched to _hips
// by index. Values are local, so a pose fits wherever the soul stands; scale is not recorded.
void EnemySoul::SaveTransformationsToList(const Engine::Transform& root, std::vector<Transformation>& list) {
    list.push_back({root.LocalPosition(), root.LocalRotation()});
    for (const Engine::Transform* child : root.Children()) {
        SaveTransformationsToList(*child, list);
    }
}

Engine::Result<void> EnemySoul::SaveStartPose(const Engine::Transform& targetHips) {
    _trmBuffer.clear();
    SaveTransformsToList(targetHips, _trmBuffer);
    // Only the node count decides; names are compared just to word the failure. A failure leaves
    // the start pose as it was.
    if (_trmBuffer.size() != _hips.size()) {
        // Built before the buffer is cleared, because FirstMismatch reads it.
        std::string message = "Error on pose copying: Sceletons dont match! " + FirstMismatch();
        _trmBuffer.clear();
        return Engine::Result<void>::Failure(std::move(message));
    }
    _startPosBuffer.clear();
    for (const Engine::Transform* node : _trmBuffer) {
        _startPosBuffer.push_back({node->LocalPosition(), node->LocalRotation()});
    }
    _trmBuffer.clear(); // the enemy's nodes may die before the next frame
    return Engine::Result<void>::Success();
}

// Both skeletons walked in the same order: the first node whose name differs, or the first one
// that the other skeleton lacks.
std::string EnemySoul::FirstMismatch() const {
    const Engine::Transform* enemyRoot = _trmBuffer.empty() ? nullptr : _trmBuffer.front();
    const Engine::GameObject* soulRootObject = _hipsRoot.Get();
    const Engine::Transform* soulRoot = soulRootObject != nullptr ? &soulRootObject->GetTransform() : nullptr;
    const std::size_t common = std::min(_trmBuffer.size(), _hips.size());
    for (std::size_t i = 0; i < common; ++i) {
        const Engine::GameObject* soulNode = _hips[i].Get();
        // Names are compared first, so a bone inserted in the middle is reported where it sits.
        // Enemy Hips, Tail, Spine against soul Hips, Spine differs at node 1, not at the end of
        // the longer list.
        if (soulNode == nullptr || soulNode->Name() != _trmBuffer[i]->Owner().Name()) {
            const std::string soulPath = soulNode != nullptr && soulRoot != nullptr
                                             ? PathFrom(*soulRoot, soulNode->GetTransform())
                                             : "?";
            return "Enemy bone \"" + PathFrom(*enemyRoot, *_trmBuffer[i]) + "\" meets soul bone \"" +
                   soulPath + "\" (node " + std::to_string(i) + ")";
        }
    }
    // The shared part matches, so the first surplus node is at index common: with 20 enemy nodes
    // and 18 soul nodes that is index 18.
    if (_trmBuffer.size() > common) {
        return "Enemy bone \"" + PathFrom(*enemyRoot, *_trmBuffer[common]) + "\" has no soul bone (enemy " +
               std::to_string(_trmBuffer.size()) + " nodes, soul " + std::to_string(_hips.size()) + ")";
    }
    // Relies on the counts being different, as they are at the only call: here the soul's list is
    // the longer one, so this index exists.
    const Engine::GameObject* extra = _hips[common].Get();
    const std::string extraPath =
        extra != nullptr && soulRoot != nullptr ? PathFrom(*soulRoot, extra->GetTransform()) : "?";
    return "Soul bone \"" + extraPath + "\" has no enemy bone (enemy " + std::to_string(_trmBuffer.size()) +
           " nodes, soul " + std::to_string(_hips.size()) + ")";
}

void EnemySoul::StartPoseLerping() {
    // Set before the updates start, since each step measures its progress from this moment.
    _posLerpTimeStart = Engine::Time::GameTime();
    _isBlending = true;
    UpdateSys::UpdateSystemExt::StartUpdate(this);
}

void EnemySoul::OnSystemUpdate(float) {
    DoPoseLerping();
}

void EnemySoul::DoPoseLerping() {
    // Progress comes from elapsed time, not from summed frames: 0.2 seconds into a 0.5 second
    // blend gives 0.4.
    const float t = static_cast<float>((Engine::Time::GameTime() - _posLerpTimeStart) /
                                       static_cast<double>(_posLerpDuration));
    // The last step usually overshoots, for example t = 1.2. Clamping makes it land exactly on the
    // end pose, while the unclamped t still tells that time is up.
    const float k = std::clamp(t, 0.0f, 1.0f);
    // The shortest list sets the limit. With no start pose saved the count is 0, yet the time
    // still runs out and the animator is switched on.
    const std::size_t count = std::min({_hips.size(), _startPosBuffer.size(), _endPosBuffer.size()});
    for (std::size_t i = 0; i < count; ++i) {
        Engine::GameObject* node = _hips[i].Get();
        if (node == nullptr) {
            continue;
        }
        const Transformation& from = _startPosBuffer[i];
        const Transformation& to = _endPosBuffer[i];
        Engine::Transform& trm = node->GetTransform();
        trm.SetLocalPosition(glm::mix(from.Position, to.Position, k));
        // The bone's present rotation is the fallback for a blend without length.
        trm.SetLocalRotation(Nlerp(from.Rotation, to.Rotation, k, trm.LocalRotation()));
    }
    // Runs after the bones are written, so the end pose is in place when the animator resumes from
    // it.
    if (t >= 1.0f) {
        if (Engine::Animation::Animator* animator = _animator.Get()) {
            animator->SetEnabled(true);
        }
        UpdateSys::UpdateSystemExt::StopUpdate(this);
        _isBlending = false;
    }
}

} // namespace Enemies
