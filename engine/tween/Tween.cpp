/*
 * Creates tweens by filling records in the shared pool and returns handles made from their ids.
 * Transform and accessor tweens go through Bound, getter and setter tweens through Custom, and
 * both take their record from NewRecord. No start value is read here; a record only learns how to
 * read it and where to end. The functions at the end forward to the pool, which owns the running
 * tweens.
 */
#include "engine/tween/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TransformAccessors.h"
#include "engine/tween/internal/PathSampling.h"
#include "engine/tween/internal/TweenPool.h"

namespace Engine::Tween {
namespace {

using Internal::Interp;
using Internal::Pool;
using Internal::Record;

// Hands back the id through the parameter and the record by reference, for the caller to fill at
// once. The lookup is not tested because the id was created just before.
Record& NewRecord(TweenId& id, float duration) {
    Pool& pool = Pool::Get();
    id = pool.Create();
    Record& r = *pool.Find(id);
    // Written so that a negative or NaN duration becomes 0.
    r.Duration = duration > 0.f ? duration : 0.f;
    return r;
}

// Stores the target's id beside the raw pointer: the id tells whether the object still exists,
// which the pointer alone cannot. The accessor is copied, so a temporary one such as
// LocalScaleAxis returns is fine.
TweenHandle Bound(Object& target, const Accessor& accessor, Interp mode, const glm::vec4& to,
                  float duration) {
    TweenId id;
    Record& r = NewRecord(id, duration);
    r.HasTarget = true;
    r.TargetId = target.Id();
    r.Target = &target;
    r.Access = accessor;
    r.Mode = mode;
    r.To = to;
    return TweenHandle(id);
}

glm::vec4 Lanes(const glm::quat& q) {
    return glm::vec4(q.x, q.y, q.z, q.w);
}

// The callables do the reading and writing, so neither Target nor Access is filled in; the id only
// ties the tween to an object's lifetime. A null target leaves it tied to nothing.
TweenHandle Custom(const Object* target, std::function<glm::vec4()> get,
                   std::function<void(const glm::vec4&)> set, const glm::vec4& to, float duration) {
    TweenId id;
    Record& r = NewRecord(id, duration);
    r.HasTarget = target != nullptr;
    r.TargetId = target != nullptr ? target->Id() : ObjectId{};
    r.CustomGet = std::move(get);
    r.CustomSet = std::move(set);
    r.To = to;
    return TweenHandle(id);
}

TweenHandle PathTween(GameObject& target, const Accessor& accessor, std::span<const glm::vec3> points,
                      float duration, PathType type, int resolution) {
    // Checked before a record is created, so a refused path leaves nothing behind in the pool.
    if (points.empty()) {
        Log::Warning("Tween: a path tween of '{}' was given no points", target.Name());
        return TweenHandle();
    }
    // The end value is a mere filler, since a path's positions come from its samples. Bound
    // returns only a handle, so the record is looked up again to store them.
    const TweenHandle handle = Bound(target, accessor, Interp::Path, glm::vec4(0.f), duration);
    Record& r = *Pool::Get().Find(handle.Id());
    Internal::BuildPath(points, type, resolution, r.PathSamples, r.PathDistances);
    return handle;
}

} // namespace

TweenHandle Move(GameObject& target, const glm::vec3& to, float duration) {
    return Bound(target, TransformAccessors::Position, Interp::Lanes, glm::vec4(to, 0.f), duration);
}

TweenHandle MoveLocal(GameObject& target, const glm::vec3& to, float duration) {
    return Bound(target, TransformAccessors::LocalPosition, Interp::Lanes, glm::vec4(to, 0.f), duration);
}

TweenHandle Scale(GameObject& target, const glm::vec3& to, float duration) {
    return Bound(target, TransformAccessors::LocalScale, Interp::Lanes, glm::vec4(to, 0.f), duration);
}

TweenHandle Scale(GameObject& target, float uniform, float duration) {
    return Scale(target, glm::vec3(uniform), duration);
}

// The end value goes into x whichever axis is meant, because that is the lane the accessor uses:
// axis 1 to 2.0 is stored as (2, 0, 0, 0).
TweenHandle ScaleAxis(GameObject& target, int axis, float to, float duration) {
    return Bound(target, TransformAccessors::LocalScaleAxis(axis), Interp::Lanes,
                 glm::vec4(to, 0.f, 0.f, 0.f), duration);
}

TweenHandle Rotate(GameObject& target, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
    // A full turn blends the Euler angles as plain numbers, so going from 0 to 270 degrees passes
    // through 90 and 180. The quaternion route below would cover the same change as 90 degrees the
    // other way.
    if (mode == RotateMode::FullTurn) {
        return Bound(target, TransformAccessors::EulerAngles, Interp::Lanes, glm::vec4(eulerDegrees, 0.f),
                     duration);
    }
    return Rotate(target, QuatFromEuler(eulerDegrees), duration);
}

// Makes the same choice as Rotate, but in the parent's space.
TweenHandle RotateLocal(GameObject& target, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
    if (mode == RotateMode::FullTurn) {
        return Bound(target, TransformAccessors::LocalEulerAngles, Interp::Lanes,
                     glm::vec4(eulerDegrees, 0.f), duration);
    }
    return RotateLocal(target, QuatFromEuler(eulerDegrees), duration);
}

TweenHandle Rotate(GameObject& target, const glm::quat& to, float duration) {
    // Slerp expects unit quaternions, so a caller's (0, 0, 0, 2) is stored as (0, 0, 0, 1).
    return Bound(target, TransformAccessors::Rotation, Interp::Slerp, Lanes(glm::normalize(to)), duration);
}

TweenHandle RotateLocal(GameObject& target, const glm::quat& to, float duration) {
    return Bound(target, TransformAccessors::LocalRotation, Interp::Slerp, Lanes(glm::normalize(to)),
                 duration);
}

TweenHandle MovePath(GameObject& target, std::span<const glm::vec3> points, float duration, PathType type,
                     int resolution) {
    return PathTween(target, TransformAccessors::Position, points, duration, type, resolution);
}

TweenHandle MoveLocalPath(GameObject& target, std::span<const glm::vec3> points, float duration,
                          PathType type, int resolution) {
    return PathTween(target, TransformAccessors::LocalPosition, points, duration, type, resolution);
}

TweenHandle To(Object& target, const Accessor& accessor, const glm::vec4& to, float duration, Blend blend) {
    // Tested once at creation, so an incomplete accessor never gets into a record.
    if (accessor.Get == nullptr || accessor.Set == nullptr) {
        Log::Error("Tween: To was given an accessor without a getter or a setter");
        return TweenHandle();
    }
    // For a rotation blend, `to` holds a quaternion in x, y, z, w order and is passed on as given.
    return Bound(target, accessor, blend == Blend::Rotation ? Interp::Slerp : Interp::Lanes, to, duration);
}

// Wraps the typed callables in ones that speak glm::vec4: a getter result of 3 becomes (3, 0, 0,
// 0), and the setter receives only x. The callables are moved into the lambdas, which saves
// copying what they capture. The vec2 and vec3 forms below do the same with more lanes.
TweenHandle To(const Object* target, std::function<float()> getter, std::function<void(float)> setter,
               float to, float duration) {
    return Custom(
        target, [get = std::move(getter)] { return glm::vec4(get(), 0.f, 0.f, 0.f); },
        [set = std::move(setter)](const glm::vec4& v) { set(v.x); }, glm::vec4(to, 0.f, 0.f, 0.f), duration);
}

TweenHandle To(const Object* target, std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
               const glm::vec2& to, float duration) {
    return Custom(
        target, [get = std::move(getter)] { return glm::vec4(get(), 0.f, 0.f); },
        [set = std::move(setter)](const glm::vec4& v) { set(glm::vec2(v)); }, glm::vec4(to, 0.f, 0.f),
        duration);
}

TweenHandle To(const Object* target, std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
               const glm::vec3& to, float duration) {
    return Custom(
        target, [get = std::move(getter)] { return glm::vec4(get(), 0.f); },
        [set = std::move(setter)](const glm::vec4& v) { set(glm::vec3(v)); }, glm::vec4(to, 0.f), duration);
}

TweenHandle To(const Object* target, std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
               const glm::vec4& to, float duration) {
    // The getter already has the type Custom wants and is moved straight in; the setter takes its
    // vector by value, hence the lambda.
    return Custom(
        target, std::move(getter), [set = std::move(setter)](const glm::vec4& v) { set(v); }, to, duration);
}

// Goes by object id, so it also reaches getter and setter tweens that were given this target.
int KillTarget(const Object& target, bool complete) {
    return Pool::Get().KillTarget(target.Id(), complete);
}

int KillAll(bool complete) {
    return Pool::Get().KillAll(complete);
}

bool IsTweening(const Object& target) {
    return Pool::Get().IsTweening(target.Id());
}

int ActiveCount() {
    return Pool::Get().LiveCount();
}

void Install(DisposableGroup& lifetime) {
    Pool::Get().Install(lifetime);
}

// Both deltas are passed down because each record has its own clock setting.
void StepAll(float scaledDelta, float unscaledDelta) {
    Pool::Get().Step(scaledDelta, unscaledDelta);
}

} // namespace Engine::Tween
