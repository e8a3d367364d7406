#pragma once
// Registers the animation components with the data registry: AnimatorComponent as "Animator".
namespace Engine::Animation {

void RegisterTypes();

} // namespace Engine::Animation
