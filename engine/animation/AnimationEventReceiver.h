#pragma once
// What a component implements to take the events an animator's clips fire ("DeathEnd" at the end
// of the death clip). The animation stage calls every receiver on the animator's own object once
// per event, after all animators have posed for the frame.
#include "engine/animation/AnimatorRuntime.h"

#include <string_view>

namespace Engine::Animation {

class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    // `method` is the event's function name (event.Function); return true when it is one of yours.
    // The views in `event` are valid during the call only. A receiver may destroy objects here,
    // its own included (deferred Destroy; DestroyImmediate only of other objects).
    virtual bool OnAnimationEvent(std::string_view method, const FiredEvent& event) = 0;
};

} // namespace Engine::Animation
