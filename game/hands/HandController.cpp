/*
 * Starts each hand with control off, through the overridable reset.
 */
#include "game/hands/HandController.h"

namespace Hands {

void HandController::Awake() {
    ResetToInitialState();
}

void HandController::ResetToInitialState() {
    ToggleControl(false);
}

} // namespace Hands
