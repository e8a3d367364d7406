#pragma once
// demo_rig: a follower on a looping-looking path, two virtual cameras and a brain that blends
// between them when the close camera is switched on and off.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"
#include "engine/spline/SplinePath.h"
#include "engine/ui/Text.h"

#include <string>

namespace Demos {

// Switches its target object on and off on a timer (a stand-in for the finish camera's activation);
// the optional `_status` text says `_onText` or `_offText` with it.
class ActiveToggler : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_target", &ActiveToggler::_target)
            .Field("_interval", &ActiveToggler::_interval)
            .Field("_status", &ActiveToggler::_status)
            .Field("_onText", &ActiveToggler::_onText)
            .Field("_offText", &ActiveToggler::_offText);
    }

private:
    void Start() override;
    Engine::Routine Toggle();
    void ShowStatus();

    Engine::Weak<Engine::GameObject> _target;
    float _interval = 2.0f;
    Engine::Weak<Engine::UI::Text> _status;
    std::string _onText = "on";
    std::string _offText = "off";
};

// Draws `_path` once at start with the line renderer on its object: `_samples` points along the
// curve, so the spline the follower rides is visible.
class PathLine : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_path", &PathLine::_path).Field("_samples", &PathLine::_samples);
    }

private:
    void Start() override;

    Engine::Weak<Engine::Spline::SplinePath> _path;
    int _samples = 64;
};

void RegisterRigDemo();

} // namespace Demos
