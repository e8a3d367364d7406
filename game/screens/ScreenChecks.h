#pragma once
// Load checks and small helpers the screens share.
#include "engine/core/Result.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace Engine {
class GameObject;
}

namespace UI::Screens {

// Fails naming the first field that is not set, so a layout missing a part is refused at load.
inline Engine::Result<void> RequireSet(std::initializer_list<std::pair<const char*, bool>> fields) {
    for (const auto& [name, set] : fields) {
        if (!set) {
            return Engine::Result<void>::Failure(std::string(name) + " is not set: name the screen's part");
        }
    }
    return Engine::Result<void>::Success();
}

// `format` with every "{0}" replaced by `value`: the headlines' level numbers.
std::string FormatHeadline(std::string_view format, std::string_view value);

// Activates `root` if it is inactive, then deactivates it: everything under it is created once,
// so its components are subscribed before the panel first opens.
void CreateAndHide(Engine::GameObject& root);

} // namespace UI::Screens
