#pragma once
// Registers "RagdollController" and "RagdollMuscle" with the data registry.
namespace Engine::Animation {

void RegisterRagdollTypes();

} // namespace Engine::Animation
