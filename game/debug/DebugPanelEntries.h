#pragma once
// Puts every debug option on the testers' panel, by category, as the options describe themselves.
// Built only with the panel (SH_DEBUG_PANEL).
namespace Engine {
class DisposableGroup;
}

namespace Debug {

// The entries stay on the panel until `lifetime` ends.
void RegisterPanelEntries(Engine::DisposableGroup& lifetime);

} // namespace Debug
