/*
 * Moves a target within a box by offsets from a saved position rather than by small increments, so
 * overshoot past an edge does not build up. SaveLocalPos therefore has to run once before a series
 * of TranslateFromSavedPos calls. _lastPos is separate from the saved position: it marks where the
 * travel direction was last taken.
 */
#include "game/hands/Aim.h"

#include "engine/core/GameObject.h"

#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace Hands {

namespace {

constexpr glm::vec3 Down{0.0f, -1.0f, 0.0f};
// A move counts once it covers this fraction of the box's width.
constexpr float NoticeableMove = 0.07f;

} // namespace

Engine::Result<void> Aim::Validate() const {
    using R = Engine::Result<void>;
    const Engine::GameObject* target = _target.Get();
    if (target == nullptr) {
        return R::Failure("_target is not set: name the aim point, a child of the Aim object");
    }
    if (target->GetTransform().Parent() != &GetTransform()) {
        return R::Failure("_target must be a child of the Aim object");
    }
    // Written as negated comparisons so that NaN fails too. A z of 0 is allowed and pins the
    // target to the plane.
    if (!(_radius.x > 0.0f) || !(_radius.y > 0.0f) || !(_radius.z >= 0.0f) || !std::isfinite(_radius.x) ||
        !std::isfinite(_radius.y) || !std::isfinite(_radius.z)) {
        return R::Failure("_radius: x and y must be above 0 and z 0 or more");
    }
    return R::Success();
}

glm::vec3 Aim::TargetPosition() const {
    const Engine::GameObject* target = _target.Get();
    return target != nullptr ? target->GetTransform().Position() : GetTransform().Position();
}

glm::vec3 Aim::TargetLocalPosition() const {
    const Engine::GameObject* target = _target.Get();
    return target != nullptr ? target->GetTransform().LocalPosition() : glm::vec3(0.0f);
}

void Aim::SetTargetDirection(const glm::vec3& direction) {
    const float length = glm::length(direction);
    // A zero length would divide into NaN.
    if (length > 0.0f && std::isfinite(length)) {
        _targetDirection = direction / length;
    }
}

// The saved position is left alone, so a drag from the new place needs a fresh SaveLocalPos.
void Aim::SetWorldPosition(const glm::vec3& worldPos) {
    const glm::vec3 local = ClampByRadius(GetTransform().InverseTransformPoint(worldPos));
    if (Engine::GameObject* target = _target.Get()) {
        target->GetTransform().SetLocalPosition(local);
    }
    _lastPos = local;
    _targetDirection = Down;
}

glm::vec3 Aim::ClampByRadius(const glm::vec3& pos) const {
    return glm::clamp(pos, -_radius, _radius);
}

void Aim::SaveLocalPos() {
    _savedPos = TargetLocalPosition();
}

void Aim::TranslateFromSavedPos(const glm::vec3& translation) {
    const glm::vec3 v = ClampByRadius(_savedPos + translation);
    if (Engine::GameObject* target = _target.Get()) {
        target->GetTransform().SetLocalPosition(v);
    }
    const float width = 2.0f * _radius.x;
    // With _radius.x at 1 the width is 2, so a move must exceed 0.14. Smaller steps leave _lastPos
    // in place and add up until they count.
    if (width > 0.0f && glm::distance(v, _lastPos) / width > NoticeableMove) {
        SetTargetDirection(v - _lastPos);
        _lastPos = v;
    }
}

glm::vec3 Aim::GetNormalizedTargetPosition() const {
    const glm::vec3 local = TargetLocalPosition();
    return {_radius.x > 0.0f ? local.x / _radius.x : 0.0f, _radius.y > 0.0f ? local.y / _radius.y : 0.0f,
            0.0f};
}

} // namespace Hands
