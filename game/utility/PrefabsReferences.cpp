/*
 * Publishes one component through a static weak reference that Awake claims.
 */
#include "game/utility/PrefabsReferences.h"

#include "engine/core/GameObject.h"
#include "engine/data/Asset.h"

namespace Utility {

PrefabsReferences* PrefabsReferences::Instance() {
    PrefabsReferences* instance = _instance.Get();
    return Engine::IsUsable(instance) ? instance : nullptr;
}

void PrefabsReferences::Awake() {
    // An instance being destroyed reads as null here, so a new one can take its place.
    if (Instance() != nullptr) {
        Engine::GameObject::Destroy(&Owner());
        return;
    }
    _instance.Reset(this);
}

} // namespace Utility
