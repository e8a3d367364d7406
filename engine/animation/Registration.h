#pragma once
// Registers the animation components with the data registry (Animator as "Animator") and
// the loaders of rigs, clip folders, controllers and override sets with the asset database.
namespace Engine::Animation {

void RegisterTypes();

} // namespace Engine::Animation
