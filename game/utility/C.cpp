/*
 * Sends the three logging calls through one Write, which differs per call only in the level, finds
 * the context's name and appends it in brackets before handing the line to the engine log.
 */
#include "game/utility/C.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <string>

namespace Utility::C {
namespace {

const std::string* ContextName(const Engine::Object* context) {
    if (const auto* object = dynamic_cast<const Engine::GameObject*>(context)) {
        return &object->Name();
    }
    if (const auto* component = dynamic_cast<const Engine::Component*>(context)) {
        return &component->Name();
    }
    // A null context ends here too, since dynamic_cast of a null pointer gives null; Write then
    // passes the message on unchanged.
    return nullptr;
}

void Write(Engine::LogLevel level, std::string_view message, const Engine::Object* context) {
    const std::string* name = ContextName(context);
    if (name == nullptr) {
        Engine::Log::Write(level, message);
        return;
    }
    std::string line;
    // The 3 covers the space and the two brackets, so the appends need no reallocation.
    line.reserve(message.size() + name->size() + 3);
    line.append(message).append(" [").append(*name).append("]");
    Engine::Log::Write(level, line);
}

} // namespace

void Log(std::string_view message, const Engine::Object* context) {
    Write(Engine::LogLevel::Info, message, context);
}
void LogWarning(std::string_view message, const Engine::Object* context) {
    Write(Engine::LogLevel::Warning, message, context);
}
void LogError(std::string_view message, const Engine::Object* context) {
    Write(Engine::LogLevel::Error, message, context);
}

} // namespace Utility::C
