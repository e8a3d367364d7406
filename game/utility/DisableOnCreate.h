#pragma once
// Deactivates its own object as soon as it is created: authored content that must exist (so that
// its components are created) but start hidden.
#include "engine/core/Component.h"

namespace Utility {

class DisableOnCreate : public Engine::Component {
protected:
    void Awake() override;
};

} // namespace Utility
