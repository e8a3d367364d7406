#pragma once
// demo_rig: a follower on a looping-looking path, two virtual cameras and a brain that blends
// between them when the close camera is switched on and off.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"

namespace Demos {

// Switches its target object on and off on a timer (a stand-in for the finish camera's activation).
class ActiveToggler : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_target", &ActiveToggler::_target).Field("_interval", &ActiveToggler::_interval);
    }

private:
    void Start() override;
    Engine::Routine Toggle();
    Engine::Weak<Engine::GameObject> _target;
    float _interval = 2.0f;
};

void RegisterRigDemo();

} // namespace Demos
