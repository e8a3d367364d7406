/*
 * Holds the screens' text substitution and the step that leaves a panel inactive after being
 * activated at least once.
 */
#include "game/screens/ScreenChecks.h"

#include "engine/core/GameObject.h"

namespace UI::Screens {

std::string FormatHeadline(std::string_view format, std::string_view value) {
    constexpr std::string_view Slot = "{0}";
    std::string out;
    out.reserve(format.size() + value.size());
    // The search moves on through `format`, not `out`, so a value containing "{0}" is not expanded
    // again.
    for (std::size_t at = 0;;) {
        const std::size_t next = format.find(Slot, at);
        if (next == std::string_view::npos) {
            out.append(format.substr(at));
            return out;
        }
        out.append(format.substr(at, next - at)).append(value);
        at = next + Slot.size();
    }
}

void CreateAndHide(Engine::GameObject& root) {
    if (!root.ActiveSelf()) {
        root.SetActive(true);
    }
    root.SetActive(false);
}

} // namespace UI::Screens
