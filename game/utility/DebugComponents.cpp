/*
 * Each handler writes info lines from its own lifecycle callback, the last one walking the
 * transform's direct children without descending further.
 */
#include "game/utility/DebugComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Utility {

void DebugDisabled::OnDisable() {
    Engine::Log::Info("Disabled object " + Name());
}

void DebugEnabled::OnEnable() {
    Engine::Log::Info("Object " + Name() + " enabled");
}

void DebugOutputChildren::Awake() {
    for (const Engine::Transform* child : GetTransform().Children()) {
        Engine::Log::Info(child->Owner().Name());
    }
}

} // namespace Utility
