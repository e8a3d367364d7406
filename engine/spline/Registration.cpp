/*
 * Ties a name string to each spline component type in the data registry, one call per type.
 */
#include "engine/spline/Registration.h"

#include "engine/data/Registry.h"
#include "engine/spline/PathFollower.h"
#include "engine/spline/SplinePath.h"

namespace Engine::Spline {

void RegisterTypes() {
    Data::Registry::RegisterComponent<SplinePath>("SplinePath");
    Data::Registry::RegisterComponent<PathFollower>("PathFollower");
}

} // namespace Engine::Spline
