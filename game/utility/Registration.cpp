/*
 * Ties each utility component class to the text name under which the data registry knows it, so
 * that authored data can refer to the component by that name.
 */
#include "game/utility/Registration.h"

#include "engine/data/Registry.h"
#include "game/utility/DebugComponents.h"
#include "game/utility/DisableOnCreate.h"
#include "game/utility/PrefabsReferences.h"

namespace Utility {

void RegisterTypes() {
    using Engine::Data::Registry;
    // The name is a separate literal, so renaming the class leaves authored data matching;
    // changing the text breaks that match.
    Registry::RegisterComponent<DisableOnCreate>("DisableOnCreate");
    Registry::RegisterComponent<DebugDisabled>("DebugDisabled");
    Registry::RegisterComponent<DebugEnabled>("DebugEnabled");
    Registry::RegisterComponent<DebugOutputChildren>("DebugOutputChildren");
    Registry::RegisterComponent<PrefabsReferences>("PrefabsReferences");
}

} // namespace Utility
