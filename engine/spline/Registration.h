#pragma once

namespace Engine::Spline {

// Registers SplinePath and PathFollower with the data registry, so scenes can place them.
void RegisterTypes();

} // namespace Engine::Spline
