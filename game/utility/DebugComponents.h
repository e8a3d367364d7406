#pragma once
// Components that trace an object's lifecycle in the log while debugging a scene.
#include "engine/core/Component.h"

namespace Utility {

// Logs "Disabled object <name>" when disabled.
class DebugDisabled : public Engine::Component {
protected:
    void OnDisable() override;
};

// Logs "Object <name> enabled" when enabled.
class DebugEnabled : public Engine::Component {
protected:
    void OnEnable() override;
};

// Logs the name of each direct child when created, one line per child.
class DebugOutputChildren : public Engine::Component {
protected:
    void Awake() override;
};

} // namespace Utility
