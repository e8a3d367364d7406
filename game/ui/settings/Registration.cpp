/*
 * Registers the panel and its two button types by name; the buttons live in the Control namespace,
 * which is not part of their registered names.
 */
#include "game/ui/settings/Registration.h"

#include "engine/data/Registry.h"
#include "game/ui/settings/DisabledStateBtn.h"
#include "game/ui/settings/SettingsPanel.h"
#include "game/ui/settings/VibroResponseBtn.h"

namespace UI {

void RegisterSettingsTypes() {
    using Engine::Data::Registry;
    Registry::RegisterComponent<Control::DisabledStateBtn>("DisabledStateBtn");
    Registry::RegisterComponent<Control::VibroResponseBtn>("VibroResponseBtn");
    Registry::RegisterComponent<SettingsPanel>("SettingsPanel");
}

} // namespace UI
