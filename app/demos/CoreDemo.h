#pragma once
// Components of the demo_core scene: they exercise the object model, routines and templates.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"
#include "engine/data/Asset.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>

namespace Demos {

// Turns its object at a steady rate.
class Spinner : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_degreesPerSecond", &Spinner::_degreesPerSecond);
    }
    unsigned Calls() const override { return Engine::CallsUpdate; }

private:
    void Update() override;
    glm::vec3 _degreesPerSecond{0.0f, 90.0f, 0.0f};
};

// Spawns its template on a timer under itself, each spawn in the next of `_slots` places on a ring;
// each lives for `_lifetime` seconds, then is destroyed, so a wave of spawns runs round the ring.
// The optional `_status` text shows how many were spawned and how many are alive.
class Spawner : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_template", &Spawner::_template)
            .Field("_interval", &Spawner::_interval)
            .Field("_lifetime", &Spawner::_lifetime)
            .Field("_slots", &Spawner::_slots)
            .Field("_ringRadius", &Spawner::_ringRadius)
            .Field("_status", &Spawner::_status);
    }
    int Spawned() const { return _spawned; }
    int Alive() const { return _alive; }

private:
    void Start() override;
    Engine::Routine SpawnLoop();
    Engine::Routine Expire(Engine::Weak<Engine::GameObject> target);
    void ShowStatus();

    const Engine::Data::Template* _template = nullptr;
    float _interval = 0.5f;
    float _lifetime = 2.0f;
    int _slots = 8;
    float _ringRadius = 2.0f;
    Engine::Weak<Engine::UI::Text> _status;
    int _spawned = 0;
    int _alive = 0;
};

void RegisterCoreDemo();

} // namespace Demos
