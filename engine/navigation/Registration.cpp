/*
 * Ties each navigation component type to a string name in the data registry; one call to
 * RegisterTypes covers both.
 */
#include "engine/navigation/Registration.h"

#include "engine/data/Registry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"

namespace Engine::Navigation {

void RegisterTypes() {
    Engine::Data::Registry::RegisterComponent<NavMeshSurface>("NavMeshSurface");
    Engine::Data::Registry::RegisterComponent<NavMeshAgent>("NavMeshAgent");
}

} // namespace Engine::Navigation
