/*
 * Each call pairs a component class with the string it is registered under, so renaming a class
 * leaves that string unchanged.
 */
#include "engine/animation/ragdoll/Registration.h"

#include "engine/animation/ragdoll/RagdollController.h"
#include "engine/animation/ragdoll/RagdollMuscle.h"
#include "engine/data/Registry.h"

namespace Engine::Ragdoll {

void RegisterTypes() {
    Data::Registry::RegisterComponent<RagdollController>("RagdollController");
    Data::Registry::RegisterComponent<RagdollMuscle>("RagdollMuscle");
}

} // namespace Engine::Ragdoll
