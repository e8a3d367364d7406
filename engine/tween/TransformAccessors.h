#pragma once
// Accessors for the transform of a scene object, the adapters the transform tweens are built on.
// The target handed to them is the GameObject.
#include "engine/tween/TweenTypes.h"

namespace Engine::Tween::TransformAccessors {

extern const Accessor Position;      // world position (x, y, z)
extern const Accessor LocalPosition; // position in the parent's space
extern const Accessor LocalScale;    // all three axes
Accessor LocalScaleAxis(int axis);   // one axis in x; 0 = x, 1 = y, 2 = z
extern const Accessor Rotation;      // world rotation as a quaternion (x, y, z, w)
extern const Accessor LocalRotation;
extern const Accessor EulerAngles; // world rotation as Euler degrees (x, y, z)
extern const Accessor LocalEulerAngles;

} // namespace Engine::Tween::TransformAccessors
