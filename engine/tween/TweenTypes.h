#pragma once
// Plain types shared by the tween API: how a tween repeats, which clock it runs on, how a rotation
// or a path is interpolated, and the accessor that binds a tween to a property of a target object.
#include "engine/core/Handle.h"

#include <cstdint>
#include <glm/vec4.hpp>

namespace Engine {
class Object;
}

namespace Engine::Tween {

// What a new repetition does: start again from the beginning, or run backwards (and then forwards...).
enum class LoopType : std::uint8_t { Restart, Yoyo };

// Scaled runs on Time::DeltaTime() (stops when the game is paused by a time scale of 0);
// Unscaled on Time::UnscaledDeltaTime() (menus, fades during a pause).
enum class TimeMode : std::uint8_t { Scaled, Unscaled };

// Shortest turns the least angle to the target rotation; FullTurn interpolates the Euler angles as
// given, so (0, 0, 0) -> (0, 360, 0) is a whole turn about y.
enum class RotateMode : std::uint8_t { Shortest, FullTurn };

// Linear runs along straight segments between the points; CatmullRom along a smooth curve through them.
enum class PathType : std::uint8_t { Linear, CatmullRom };

// How the four lanes of a value are blended: Linear mixes each lane (floats, vectors, colours);
// Rotation treats them as a quaternion (x, y, z, w) and slerps the shortest way.
enum class Blend : std::uint8_t { Linear, Rotation };

// Reads and writes one property of a target through plain function pointers, so binding costs no
// allocation and the step calls no std::function. The value travels as a vec4; a float uses x, a vec2
// x and y, a vec3 x, y and z. `Param` is handed back to both (an axis, a channel). The target is the
// object the tween was created for, alive whenever these are called.
struct Accessor {
    glm::vec4 (*Get)(Object& target, int param) = nullptr;
    void (*Set)(Object& target, int param, const glm::vec4& value) = nullptr;
    int Param = 0;
};

// A tween record's place in the pool; none by default (see engine/core/Handle.h).
using TweenId = Handle<struct TweenTag>;

} // namespace Engine::Tween
