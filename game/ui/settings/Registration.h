#pragma once

namespace UI {

// The settings panel and its buttons.
void RegisterSettingsTypes();

} // namespace UI
