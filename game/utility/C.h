#pragma once
// Short logging calls that name the object a line is about. The engine log has no object links,
// so the context's name is appended to the line: "Door opened [Gate]".
#include "engine/core/Log.h"

#include <string_view>
#include <utility>

namespace Engine {
class Object;
}

namespace Utility::C {

void Log(std::string_view message, const Engine::Object* context = nullptr);
void LogWarning(std::string_view message, const Engine::Object* context = nullptr);
void LogError(std::string_view message, const Engine::Object* context = nullptr);

// An info line formatted with fmt ("{0} of {1}"); not for per-frame paths.
template <typename... Args>
void LogFormat(fmt::format_string<Args...> message, Args&&... values) {
    Engine::Log::Info(message, std::forward<Args>(values)...);
}

} // namespace Utility::C
