/*
 * Switches an object on and off on a timer with a caption to match, and draws a spline path as a
 * line. The toggling runs for as long as its routine does, while the path is sampled just once at
 * start, so later changes to the path do not show.
 */
#include "app/demos/RigDemo.h"

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/data/Registry.h"
#include "engine/render/LineRenderer.h"

#include <algorithm>

namespace Demos {

void ActiveToggler::Start() {
    // Shown before the first wait, so the caption is right from the start and not only after one
    // interval.
    ShowStatus();
    StartRoutine(Toggle());
}

Engine::Routine ActiveToggler::Toggle() {
    for (;;) {
        co_await Engine::WaitForSeconds(_interval);
        if (Engine::GameObject* target = _target.Get()) {
            target->SetActive(!target->ActiveSelf());
        }
        ShowStatus();
    }
}

void ActiveToggler::ShowStatus() {
    Engine::GameObject* target = _target.Get();
    if (Engine::UI::Text* status = _status.Get(); status != nullptr && target != nullptr) {
        // Reads the object's own flag, the same one Toggle flips.
        status->SetText(target->ActiveSelf() ? _onText : _offText);
    }
}

void PathLine::Start() {
    Engine::Spline::SplinePath* path = _path.Get();
    auto* line = Owner().GetComponent<Engine::Render::LineRenderer>();
    if (path == nullptr || line == nullptr) {
        Engine::Log::Error("{}:: ({}) needs a path and a LineRenderer on its object", TypeName(), Name());
        return;
    }
    // At least two points, as the step below divides by count - 1.
    const int count = std::max(_samples, 2);
    line->SetUseWorldSpace(true);
    line->SetPositionCount(count);
    for (int i = 0; i < count; ++i) {
        // Spreads the samples evenly with both ends included: five samples fall at 0, 0.25, 0.5,
        // 0.75 and 1.
        line->SetPosition(i, path->PositionAt(static_cast<float>(i) / static_cast<float>(count - 1)));
    }
}

void RegisterRigDemo() {
    Engine::Data::Registry::RegisterComponent<ActiveToggler>("ActiveToggler");
    Engine::Data::Registry::RegisterComponent<PathLine>("PathLine");
}

} // namespace Demos
