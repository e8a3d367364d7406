#pragma once
// Tweens: a property of an object moves from its value at the start to a target value over a
// duration, shaped by an ease (DefaultEase unless set; see Ease.h).
//
// Tweens run in the frame stage FrameStage::Tweens, after the late updates, once Install() has put
// the tween engine into the frame (the app's wiring does; installing drops the tweens created
// before it). A tween created before that stage in a frame takes its first step in the same frame;
// one created from a tween callback waits for the next frame.
//
// Targets are held by object id: when a target is destroyed its tweens end silently at their next
// step, without callbacks. Transform tweens are bound to the transform's scene object.
//
// Tween records live in a pool that only grows when more tweens run at once than ever before; a step
// allocates nothing and creates no std::function.
#include "engine/core/Subscription.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>

namespace Engine {
class GameObject;
}

namespace Engine::Tween {

// Position in world space, and in the parent's space.
TweenHandle Move(GameObject& target, const glm::vec3& to, float duration);
TweenHandle MoveLocal(GameObject& target, const glm::vec3& to, float duration);

// Local scale: all three axes, all axes to one value, or one axis (0 = x, 1 = y, 2 = z).
TweenHandle Scale(GameObject& target, const glm::vec3& to, float duration);
TweenHandle Scale(GameObject& target, float uniform, float duration);
TweenHandle ScaleAxis(GameObject& target, int axis, float to, float duration);

// World and local rotation to Euler angles in degrees (the engine's Z, X, Y order), or to a quaternion
// (always the shortest way).
TweenHandle Rotate(GameObject& target, const glm::vec3& eulerDegrees, float duration,
                   RotateMode mode = RotateMode::Shortest);
TweenHandle RotateLocal(GameObject& target, const glm::vec3& eulerDegrees, float duration,
                        RotateMode mode = RotateMode::Shortest);
TweenHandle Rotate(GameObject& target, const glm::quat& to, float duration);
TweenHandle RotateLocal(GameObject& target, const glm::quat& to, float duration);

// Position along a path through `points` (copied), at constant speed over its length; the target
// jumps to the first point when the tween starts. `resolution` is the number of samples per segment of
// a curved path (straight segments need none). Fewer than one point is refused (warning, empty handle).
TweenHandle MovePath(GameObject& target, std::span<const glm::vec3> points, float duration,
                     PathType type = PathType::Linear, int resolution = 10);
TweenHandle MoveLocalPath(GameObject& target, std::span<const glm::vec3> points, float duration,
                          PathType type = PathType::Linear, int resolution = 10);

// The core form: any property of `target` through an accessor (see TweenTypes.h). Adapters for other
// modules' properties (interface positions, sizes, opacities, colours) are one accessor each.
TweenHandle To(Object& target, const Accessor& accessor, const glm::vec4& to, float duration,
               Blend blend = Blend::Linear);

// Any value through a getter and a setter, optionally bound to a target (null: bound to nothing, so
// it ends only when it completes or is killed). The callables are stored once at creation.
TweenHandle To(const Object* target, std::function<float()> getter, std::function<void(float)> setter,
               float to, float duration);
TweenHandle To(const Object* target, std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
               const glm::vec2& to, float duration);
TweenHandle To(const Object* target, std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
               const glm::vec3& to, float duration);
TweenHandle To(const Object* target, std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
               const glm::vec4& to, float duration);

// Ends every top-level tween and sequence bound to `target` (through its object id); with `complete`
// each jumps to its end and calls OnComplete first. Returns how many ended.
int KillTarget(const Object& target, bool complete = false);
// Ends every tween.
int KillAll(bool complete = false);
// Whether a top-level tween bound to `target` is running.
bool IsTweening(const Object& target);
// Tweens running now (top-level and nested).
int ActiveCount();

// Drops every tween and adds the Tweens stage hook to `lifetime`.
void Install(DisposableGroup& lifetime);

// Advances every tween by these deltas: the body of the engine hook, public for benchmarks and tools
// that run tweens without a frame loop.
void StepAll(float scaledDelta, float unscaledDelta);

} // namespace Engine::Tween
