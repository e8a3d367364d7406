/*
 * Copies the self-describing option tables into the debug panel, buttons first and then numbers,
 * and ties every entry to the caller's lifetime group.
 */
#include "game/debug/DebugPanelEntries.h"

#include "engine/debugpanel/DebugPanel.h"
#include "game/debug/DebugOptions.h"

#include <string>

namespace Debug {

void RegisterPanelEntries(Engine::DisposableGroup& lifetime) {
    Engine::DebugPanel::Panel& panel = Engine::DebugPanel::Panel::Get();
    // Panel entries in the options' order: the numbers sit with their category's buttons.
    for (const DebugOptions::ActionEntry& a : DebugOptions::Actions()) {
        // The callback keeps only the function pointer and looks up the current options when
        // pressed, so no entry holds a reference to the instance.
        panel
            .AddButton({std::string(a.Category), std::string(a.ShownAs),
                        [invoke = a.Invoke] { invoke(DebugOptions::Current()); }})
            .AddTo(lifetime);
    }
    for (const DebugOptions::NumberEntry& n : DebugOptions::Numbers()) {
        Engine::DebugPanel::NumberEntry entry;
        entry.Category = std::string(n.Category);
        entry.Label = std::string(n.ShownAs);
        entry.Min = n.Min;
        entry.Max = n.Max;
        // Reading goes through the instance each time, so a value changed elsewhere shows up
        // without registering again.
        entry.Get = [get = n.Get] { return get(DebugOptions::Current()); };
        entry.Set = [set = n.Set](double v) { set(DebugOptions::Current(), v); };
        panel.AddNumber(std::move(entry)).AddTo(lifetime);
    }
}

} // namespace Debug
