/*
 * Registers the popup's three component types; each name is given as text, so renaming a class
 * does not change the registered name.
 */
#include "game/ui/rateus/Registration.h"

#include "engine/data/Registry.h"
#include "game/ui/rateus/RateUsPrompter.h"
#include "game/ui/rateus/RateUsScreen.h"
#include "game/ui/rateus/StarButton.h"

namespace UI::RateUs {

void RegisterTypes() {
    using Engine::Data::Registry;
    Registry::RegisterComponent<StarButton>("StarButton");
    Registry::RegisterComponent<RateUsScreen>("RateUsScreen");
    Registry::RegisterComponent<RateUsPrompter>("RateUsPrompter");
}

} // namespace UI::RateUs
