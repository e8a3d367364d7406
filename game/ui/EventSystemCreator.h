#pragma once
// Makes sure the scene has an interface event system: at creation, when none exists, it creates an
// object "EventSystem" with one under its own object. The event system reads pointer input itself,
// so no separate input module is needed.
#include "engine/core/Component.h"

namespace UI {

class EventSystemCreator : public Engine::Component {
private:
    void Awake() override;
};

} // namespace UI
