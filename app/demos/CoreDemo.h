#pragma once
// Components of the demo_core scene: they exercise the object model, routines and templates.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"
#include "engine/data/Asset.h"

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

// Spawns its template on a timer under itself; each spawn lives for a while, then is destroyed.
class Spawner : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_template", &Spawner::_template)
            .Field("_interval", &Spawner::_interval)
            .Field("_lifetime", &Spawner::_lifetime);
    }
    int Spawned() const { return _spawned; }

private:
    void Start() override;
    Engine::Routine SpawnLoop();
    Engine::Routine Expire(Engine::Weak<Engine::GameObject> target);

    const Engine::Data::Template* _template = nullptr;
    float _interval = 0.5f;
    float _lifetime = 2.0f;
    int _spawned = 0;
};

void RegisterCoreDemo();

} // namespace Demos
