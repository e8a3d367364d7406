/*
 * Turns objects and spawns short-lived ones on a ring. In Spawner, one endless routine creates an
 * object per interval and starts a separate Expire routine for it, so several of these wait side
 * by side. They share the _spawned and _alive counts, and each change is followed by ShowStatus.
 */
#include "app/demos/CoreDemo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Weak.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <glm/gtc/constants.hpp>

namespace Demos {

void Spinner::Update() {
    // Scaled by frame time to be independent of frame rate: 90 degrees per second over 0.02 s is
    // 1.8 degrees.
    GetTransform().Rotate(_degreesPerSecond * Engine::Time::DeltaTime());
}

void Spawner::Start() {
    if (_template == nullptr) {
        Engine::Log::Error("{}:: ({}) Component not assigned in the inspector", TypeName(), Name());
        return;
    }
    // SpawnLoop takes a remainder by _slots and divides by it, so zero must not get through.
    _slots = std::max(_slots, 1);
    ShowStatus();
    StartRoutine(SpawnLoop());
}

Engine::Routine Spawner::SpawnLoop() {
    for (;;) {
        Engine::GameObject* spawned = Engine::Data::Instantiate(*_template, &GetTransform());
        if (spawned != nullptr) {
            // With 8 slots and a radius of 2, spawn 2 gets a quarter turn and lands at (2, 0, 0);
            // spawn 8 is back in the place of spawn 0.
            const float angle =
                glm::two_pi<float>() * static_cast<float>(_spawned % _slots) / static_cast<float>(_slots);
            spawned->GetTransform().SetLocalPosition(
                {_ringRadius * std::sin(angle), 0.0f, _ringRadius * std::cos(angle)});
            ++_spawned;
            ++_alive;
            ShowStatus();
            StartRoutine(Expire(spawned));
        }
        // Outside the test, so a failed spawn waits too; without this the loop would spin without
        // ever yielding.
        co_await Engine::WaitForSeconds(_interval);
    }
}

Engine::Routine Spawner::Expire(Engine::Weak<Engine::GameObject> target) {
    co_await Engine::WaitForSeconds(_lifetime);
    // Something else may have destroyed the object already. The count still goes down, since it
    // went up once for this spawn.
    if (Engine::GameObject* o = target.Get()) {
        Engine::GameObject::Destroy(o);
    }
    --_alive;
    ShowStatus();
}

void Spawner::ShowStatus() {
    Engine::UI::Text* text = _status.Get();
    if (text == nullptr) {
        return;
    }
    // Formatted into a fixed buffer: the text keeps its capacity, so this allocates nothing.
    char line[64];
    // format_to_n adds no terminating zero, so the text is bounded by the returned end. Even the
    // longest two int values fit into the 64 characters.
    const auto end = fmt::format_to_n(line, sizeof line, "spawned {}   alive {}", _spawned, _alive).out;
    text->SetText({line, end});
}

void RegisterCoreDemo() {
    Engine::Data::Registry::RegisterComponent<Spinner>("Spinner");
    Engine::Data::Registry::RegisterComponent<Spawner>("Spawner");
}

} // namespace Demos
