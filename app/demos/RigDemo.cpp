#include "app/demos/RigDemo.h"

#include "engine/core/Routine.h"
#include "engine/data/Registry.h"

namespace Demos {

void ActiveToggler::Start() {
    StartRoutine(Toggle());
}

Engine::Routine ActiveToggler::Toggle() {
    for (;;) {
        co_await Engine::WaitForSeconds(_interval);
        if (Engine::GameObject* target = _target.Get()) {
            target->SetActive(!target->ActiveSelf());
        }
    }
}

void RegisterRigDemo() {
    Engine::Data::Registry::RegisterComponent<ActiveToggler>("ActiveToggler");
}

} // namespace Demos
