/*
 * Builds shared wait objects once, so that routines can await a ready constant; the type comes
 * from WaitForSeconds, so the physics-step and end-of-frame waits must fit that same type.
 */
#pragma once
// Shared waits for routines: co_await Utility::Wait::HalfSecond;
#include "engine/core/Routine.h"

namespace Utility::Wait {

using Awaiter = decltype(Engine::WaitForSeconds(0.0f));

inline const Awaiter PointOneSecond = Engine::WaitForSeconds(0.1f);
inline const Awaiter QuarterOfSecond = Engine::WaitForSeconds(0.25f);
inline const Awaiter HalfSecond = Engine::WaitForSeconds(0.5f);
inline const Awaiter OneSecond = Engine::WaitForSeconds(1.0f);
inline const Awaiter ForPhysicsStep = Engine::WaitForFixedUpdate();
inline const Awaiter ForEndOfFrame = Engine::WaitForEndOfFrame();

} // namespace Utility::Wait
