#pragma once

namespace Engine::Tween {

// Registers TweenAnimation with the data registry.
void RegisterTypes();

} // namespace Engine::Tween
