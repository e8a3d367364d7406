#pragma once
// Registers "RagdollController" and "RagdollMuscle" with the data registry.
namespace Engine::Ragdoll {

void RegisterTypes();

} // namespace Engine::Ragdoll
