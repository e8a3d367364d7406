/*
 * Awake switches off the whole owning object, not just this component.
 */
#include "game/utility/DisableOnCreate.h"

#include "engine/core/GameObject.h"

namespace Utility {

void DisableOnCreate::Awake() {
    Owner().SetActive(false);
}

} // namespace Utility
