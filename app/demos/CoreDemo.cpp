#include "app/demos/CoreDemo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Weak.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneLoader.h"

namespace Demos {

void Spinner::Update() {
    GetTransform().Rotate(_degreesPerSecond * Engine::Time::DeltaTime());
}

void Spawner::Start() {
    if (_template == nullptr) {
        Engine::Log::Error("{}:: ({}) Component not assigned in the inspector", TypeName(), Name());
        return;
    }
    StartRoutine(SpawnLoop());
}

Engine::Routine Spawner::SpawnLoop() {
    for (;;) {
        Engine::GameObject* spawned = Engine::Data::Instantiate(*_template, &GetTransform());
        if (spawned != nullptr) {
            ++_spawned;
            spawned->GetTransform().SetLocalPosition({static_cast<float>(_spawned % 5) - 2.0f, 0.0f, 0.0f});
            StartRoutine(Expire(spawned));
        }
        co_await Engine::WaitForSeconds(_interval);
    }
}

Engine::Routine Spawner::Expire(Engine::Weak<Engine::GameObject> target) {
    co_await Engine::WaitForSeconds(_lifetime);
    if (Engine::GameObject* o = target.Get()) {
        Engine::GameObject::Destroy(o);
    }
}

void RegisterCoreDemo() {
    Engine::Data::Registry::RegisterComponent<Spinner>("Spinner");
    Engine::Data::Registry::RegisterComponent<Spawner>("Spawner");
}

} // namespace Demos
